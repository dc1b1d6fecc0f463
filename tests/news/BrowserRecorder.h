#pragma once
#include <windows.h>
#include <string>

// Points the shell's web browser at a script that records the addresses it
// is asked to open, for the life of the object; the previous setting comes back.
class BrowserRecorder {
public:
    // The script and its log are the test program's first two arguments.
    BrowserRecorder();
    ~BrowserRecorder();
    BrowserRecorder(const BrowserRecorder&) = delete;
    BrowserRecorder& operator=(const BrowserRecorder&) = delete;

    // Every address opened so far, one per line.
    std::string Opened() const;

private:
    std::string log_;
    HKEY key_ = nullptr;
    char previous_[1024] = "";
    bool hadPrevious_ = false;
};

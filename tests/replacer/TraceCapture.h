#pragma once
#include <windows.h>
#include <string>

// Switches the trace on and sends this process's standard output to a file
// while it lives, so a test can read the trace lines that the code wrote.
class TraceCapture {
public:
    TraceCapture();
    ~TraceCapture();
    TraceCapture(const TraceCapture&) = delete;
    TraceCapture& operator=(const TraceCapture&) = delete;

    std::string Text() const;
    bool HasLine(const std::string& line) const;

private:
    std::string path_;
    HANDLE file_ = INVALID_HANDLE_VALUE;
    HANDLE previousOutput_ = nullptr;
    int previousLevel_ = 0;
};

#pragma once
#include <windows.h>
#include <string>
#include <vector>
#include <ChildProcess.h>

class ReplacerInstall;

// One run of the real replacer: its trace (standard output) goes to a file of
// the installation, and while the test waits it watches whether the dialog
// ever shows.
class ReplacerRun {
public:
    explicit ReplacerRun(const ReplacerInstall& install);
    ReplacerRun(const ReplacerRun&) = delete;
    ReplacerRun& operator=(const ReplacerRun&) = delete;

    bool Start(const std::string& arguments = "");
    // Takes this thread's messages until the replacer has ended.
    bool WaitForEnd(DWORD timeout = 60000);
    // The dialog once it shows as the reboot prompt (visible and topmost), or nullptr.
    HWND WaitForPrompt(DWORD timeout = 30000);
    // The dialog window, visible or not, or nullptr.
    HWND Dialog() const;
    // Whether the dialog stayed visible for more than a moment during the waits.
    // The platform shows the modal dialog, which hides itself again when asked
    // to erase its background, before anything is drawn; that moment does not count.
    bool EverVisible() const { return everVisible_; }

    std::vector<std::string> Lines() const;
    bool HasLine(const std::string& line) const;
    // Position of the first line that starts with text, or -1.
    int FindLine(const std::string& start) const;
    size_t CountLines(const std::string& line) const;
    // The same, with ASCII letters compared in any case: fernix names the
    // programs it starts by the form it checked, with the file system's case.
    int FindLineAnyCase(const std::string& start) const;
    bool HasLineAnyCase(const std::string& line) const;
    std::string Output() const;

    bool Running() const { return child_.Running(); }

private:
    void Watch();

    std::string exe_;
    std::string outputFile_;
    ChildProcess child_;
    bool everVisible_ = false;
    DWORD visibleSince_ = 0;
    bool visible_ = false;
};

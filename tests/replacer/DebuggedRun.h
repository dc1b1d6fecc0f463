#pragma once
#include <windows.h>
#include <functional>
#include <string>
#include <vector>

// Runs a program with this thread as its debugger. Every line the program
// writes to the debugger output arrives here while the program is stopped
// inside that call, so a test can end it exactly there: after the step that
// the line reports and before anything that follows.
class DebuggedRun {
public:
    DebuggedRun() = default;
    ~DebuggedRun();
    DebuggedRun(const DebuggedRun&) = delete;
    DebuggedRun& operator=(const DebuggedRun&) = delete;

    // Standard output and error go to outputFile.
    bool Start(const std::string& program, const std::string& arguments, const std::string& outputFile);
    // Takes the debug events until the program has ended. The first line for
    // which cutAt answers true ends the program before it goes on. False when
    // the program still ran after the time (it is then ended).
    bool Run(const std::function<bool(const std::string& line)>& cutAt, DWORD timeout);

    bool WasCut() const { return cut_; }
    DWORD Id() const { return info_.dwProcessId; }
    // The lines, without their line ends, up to the end or the cut.
    const std::vector<std::string>& Lines() const { return lines_; }
    std::string Text() const;

private:
    std::string ReadDebugString(const OUTPUT_DEBUG_STRING_INFO& info) const;
    void Cut();

    PROCESS_INFORMATION info_ = {};
    std::vector<std::string> lines_;
    bool cut_ = false;
    bool ended_ = false;
};

#pragma once
#include <windows.h>
#include <string>

// A program started by a benchmark and watched from outside: when its window
// appears, and how much private memory it holds. Ended at destruction if it
// still runs.
class WatchedProcess {
public:
    WatchedProcess() = default;
    ~WatchedProcess();
    WatchedProcess(const WatchedProcess&) = delete;
    WatchedProcess& operator=(const WatchedProcess&) = delete;

    // Starts "<program> <arguments>" in the program's folder; the clock starts
    // just before the process is created.
    bool Start(const std::string& program, const std::string& arguments);
    // The same with the standard output (and error) going to an inheritable handle.
    bool Start(const std::string& program, const std::string& arguments, HANDLE output);
    // The performance counter read just before the process was created.
    double StartCounter() const { return static_cast<double>(started_.QuadPart); }
    // Milliseconds from the start until a top-level window of the process is
    // shown, at least minWidth pixels wide; negative when none is shown in time.
    double WaitVisible(int minWidth, DWORD timeoutMs);
    // Waits until a top-level window of the process exists, shown or hidden.
    HWND WaitWindow(DWORD timeoutMs);
    // Waits until the process waits for input after its start.
    bool WaitIdle(DWORD timeoutMs);
    // Private bytes of the process; negative when they cannot be read.
    double PrivateBytes() const;
    // Asks every top-level window of the process to close and waits for the end.
    bool Close(DWORD timeoutMs);
    bool WaitEnd(DWORD timeoutMs);
    // The exit code of a process that has ended; false while it runs.
    bool ExitCode(DWORD* code) const;
    void Kill();
    DWORD Id() const { return info_.dwProcessId; }
    bool Running() const;

    // Private bytes of any process that this one may query.
    static double PrivateBytesOf(HANDLE process);
    // A top-level window of the process, or nullptr; visible ones only when asked.
    static HWND TopLevelWindow(DWORD processId, bool visibleOnly, int minWidth);

private:
    PROCESS_INFORMATION info_ = {};
    LARGE_INTEGER started_ = {};
};

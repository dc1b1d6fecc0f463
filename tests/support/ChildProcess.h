#pragma once
#include <windows.h>
#include <string>

// A program started by a test, with its standard output captured to a file.
// The process is ended at destruction if it still runs.
class ChildProcess {
public:
    ChildProcess() = default;
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool Start(const std::string& program, const std::string& arguments, const std::string& outputFile = "");
    // Waits for the end; false when it is still running after the time.
    bool Wait(DWORD milliseconds);
    bool Running() const;
    DWORD ExitCode() const;
    DWORD Id() const { return info_.dwProcessId; }
    HANDLE Handle() const { return info_.hProcess; }
    void Kill();

    // Runs a program to its end and answers its standard output.
    static std::string Output(const std::string& program, const std::string& arguments,
                              DWORD timeout = 20000, DWORD* exitCode = nullptr);

private:
    PROCESS_INFORMATION info_ = {};
};

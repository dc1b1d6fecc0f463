/*
 * Starts a program through the Win32 process calls, follows it by its process handle and can
 * gather what it prints. Start fills info_, and the waiting, asking and killing all go through the
 * handle kept there; while that is null they answer at once, without a system call. Output joins
 * the steps into one: a temporary file takes the child's text, the child is gone before the file
 * is read, and the file is deleted last.
 */
#include "ChildProcess.h"
#include <fstream>
#include <sstream>
#include <cstdio>

namespace {
const int kStartAttempts = 3;
}  // namespace

ChildProcess::~ChildProcess()
{
    // Kill needs the process handle, so it comes before the handles are closed.
    Kill();
    if (info_.hProcess) CloseHandle(info_.hProcess);
    if (info_.hThread) CloseHandle(info_.hThread);
}

bool ChildProcess::Start(const std::string& program, const std::string& arguments, const std::string& outputFile)
{
    // The quotes keep a path with spaces one argument: C:\a b\x.exe with the argument stop becomes
    // "C:\a b\x.exe" stop.
    std::string commandLine = "\"" + program + "\"" + (arguments.empty() ? "" : " " + arguments);
    STARTUPINFOA startup = {};
    startup.cb = sizeof(startup);
    HANDLE output = INVALID_HANDLE_VALUE;
    if (!outputFile.empty()) {
        // TRUE makes the handle inheritable; without it the child could not write to the file.
        SECURITY_ATTRIBUTES inherit = {sizeof(inherit), nullptr, TRUE};
        output = CreateFileA(outputFile.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                             CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdOutput = output;
        startup.hStdError = output;
        startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    }
    // A refused start is printed with its error, so that the log tells why, and
    // tried again: one was refused once under Wine on a loaded machine, with no
    // cause the test could see.
    BOOL started = FALSE;
    for (int attempt = 1; attempt <= kStartAttempts && !started; ++attempt) {
        started = CreateProcessA(program.c_str(), &commandLine[0], nullptr, nullptr,
                                 output != INVALID_HANDLE_VALUE, 0, nullptr, nullptr, &startup, &info_);
        if (!started) {
            std::fprintf(stderr, "ChildProcess: starting %s failed (attempt %d of %d), error %lu\n", program.c_str(),
                         attempt, kStartAttempts, static_cast<unsigned long>(GetLastError()));
            // Pauses only between attempts, so three refusals cost two pauses, 500 ms in all.
            if (attempt < kStartAttempts) Sleep(250);
        }
    }
    // A started child holds its own inherited handle, so this one can go whatever the outcome.
    if (output != INVALID_HANDLE_VALUE) CloseHandle(output);
    return started != FALSE;
}

bool ChildProcess::Wait(DWORD milliseconds)
{
    return info_.hProcess && WaitForSingleObject(info_.hProcess, milliseconds) == WAIT_OBJECT_0;
}

bool ChildProcess::Running() const
{
    return info_.hProcess && WaitForSingleObject(info_.hProcess, 0) == WAIT_TIMEOUT;
}

DWORD ChildProcess::ExitCode() const
{
    // Stays the answer when no process was started, the same value as for one still running.
    DWORD code = STILL_ACTIVE;
    if (info_.hProcess) GetExitCodeProcess(info_.hProcess, &code);
    return code;
}

void ChildProcess::Kill()
{
    if (Running()) {
        TerminateProcess(info_.hProcess, 1);
        // TerminateProcess returns before the process is gone; the wait, five seconds at most,
        // lets it let go of its files.
        WaitForSingleObject(info_.hProcess, 5000);
    }
}

std::string ChildProcess::Output(const std::string& program, const std::string& arguments, DWORD timeout,
                                 DWORD* exitCode)
{
    char temp[MAX_PATH] = "";
    char file[MAX_PATH] = "";
    GetTempPathA(MAX_PATH, temp);
    // With 0 as the number the call picks an unused name and creates the file, which Start then
    // opens anew.
    GetTempFileNameA(temp, "out", 0, file);
    {
        // The inner scope ends a child that outlived the timeout before its file is read and
        // deleted.
        ChildProcess child;
        if (child.Start(program, arguments, file)) {
            child.Wait(timeout);
            // A timeout gives STILL_ACTIVE here; after a failed start the caller's value stays
            // untouched.
            if (exitCode) *exitCode = child.ExitCode();
        }
    }
    std::ifstream stream(file, std::ios::binary);
    std::ostringstream text;
    text << stream.rdbuf();
    stream.close();
    DeleteFileA(file);
    return text.str();
}

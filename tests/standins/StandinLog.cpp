/*
 * Appends timed event lines to a log beside the running executable. The constructor derives the
 * log path and the lower-case exe name; both public writers hand a tick count to WriteLine, which
 * opens, appends and closes the file on each call and silently drops the line if that fails.
 */
#include "StandinLog.h"
#include <windows.h>
#include <cctype>
#include <cstdio>

StandinLog::StandinLog(const char* logFileName)
{
    char path[MAX_PATH] = {};
    const DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
    // A result of MAX_PATH means the path was cut off; logPath_ then stays empty and WriteLine
    // does nothing.
    if (length == 0 || length >= MAX_PATH)
        return;
    std::string exePath(path, length);
    const size_t slash = exePath.find_last_of('\\');
    std::string folder = slash == std::string::npos ? std::string() : exePath.substr(0, slash + 1);
    exeName_ = exePath.substr(folder.size());
    for (char& ch : exeName_)
        ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    logPath_ = folder + logFileName;
}

void StandinLog::Write(const char* event) const
{
    WriteLine(event, GetTickCount());
}

void StandinLog::WriteAtCreation(const char* event) const
{
    FILETIME created, exited, kernel, user, now;
    GetSystemTimeAsFileTime(&now);
    if (!GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user)) {
        Write(event);
        return;
    }
    ULARGE_INTEGER start, current;
    start.LowPart = created.dwLowDateTime;
    start.HighPart = created.dwHighDateTime;
    current.LowPart = now.dwLowDateTime;
    current.HighPart = now.dwHighDateTime;
    // File times count 100-nanosecond units.
    const ULONGLONG age = current.QuadPart > start.QuadPart ? (current.QuadPart - start.QuadPart) / 10000 : 0;
    // A process created 250 ms ago, now at tick 10000, logs 9750. The unsigned subtraction also
    // holds across a wrap of the tick count.
    WriteLine(event, GetTickCount() - static_cast<DWORD>(age));
}

void StandinLog::WriteLine(const char* event, DWORD tick) const
{
    if (logPath_.empty())
        return;
    HANDLE file = CreateFileA(logPath_.c_str(), FILE_APPEND_DATA,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return;
    char line[512];
    const int length = std::snprintf(line, sizeof(line), "%lu %s %s %lu\r\n", tick,
                                     exeName_.c_str(), event, GetCurrentProcessId());
    // From 512 characters up snprintf has cut the text, so the line is left out rather than
    // written without its line end.
    if (length > 0 && static_cast<size_t>(length) < sizeof(line)) {
        DWORD written = 0;
        // One write per line, so lines of concurrent processes do not mix.
        WriteFile(file, line, static_cast<DWORD>(length), &written, nullptr);
    }
    CloseHandle(file);
}

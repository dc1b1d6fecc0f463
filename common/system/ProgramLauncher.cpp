/*
 * Creates a process from a path and an optional command line, either with the caller's own rights
 * or under a given token. Both ways copy the command line into a writable buffer, zero the startup
 * and result structures, and pass a success to one helper that settles who owns the handles. The
 * token way tries the ANSI call first and turns to the wide call only when the first is absent or
 * reports a missing privilege.
 */
#include "ProgramLauncher.h"
#include <cstring>
#include <vector>

namespace {

typedef BOOL(WINAPI* CreateAsUserFunction)(HANDLE, LPCSTR, LPSTR, LPSECURITY_ATTRIBUTES, LPSECURITY_ATTRIBUTES, BOOL,
                                           DWORD, LPVOID, LPCSTR, LPSTARTUPINFOA, LPPROCESS_INFORMATION);
typedef BOOL(WINAPI* CreateWithTokenFunction)(HANDLE, DWORD, LPCWSTR, LPWSTR, DWORD, LPVOID, LPCWSTR,
                                              LPSTARTUPINFOW, LPPROCESS_INFORMATION);

// CreateProcessA may write into the command line, so it gets its own copy.
std::vector<char> Arguments(const char* commandLine)
{
    std::vector<char> arguments;
    // The copy includes the terminator, so an empty command line still gives one element and an
    // empty vector stands for null alone.
    if (commandLine != nullptr)
        arguments.assign(commandLine, commandLine + std::strlen(commandLine) + 1);
    return arguments;
}

std::vector<WCHAR> Wide(const char* text)
{
    std::vector<WCHAR> wide;
    if (text == nullptr)
        return wide;
    // A length of -1 makes the count include the terminator, so even an empty string converts to
    // one element; an empty result means null input or a failed conversion.
    const int length = MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, text, -1, nullptr, 0);
    if (length <= 0)
        return wide;
    wide.resize(static_cast<size_t>(length));
    if (MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, text, -1, wide.data(), length) != length)
        wide.clear();
    return wide;
}

// Takes over both handles of a new process: the thread handle is closed at once, and the process
// handle goes to the caller's holder or is closed too, which does not end the process.
bool Created(PROCESS_INFORMATION& created, ScopedHandle* process)
{
    CloseHandle(created.hThread);
    if (process != nullptr)
        process->Reset(created.hProcess);
    else
        CloseHandle(created.hProcess);
    return true;
}

}  // namespace

bool ProgramLauncher::Start(const char* path, const char* commandLine, ScopedHandle* process)
{
    std::vector<char> arguments = Arguments(commandLine);
    STARTUPINFOA startup;
    std::memset(&startup, 0, sizeof(startup));
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION created;
    std::memset(&created, 0, sizeof(created));
    if (!CreateProcessA(path, arguments.empty() ? nullptr : arguments.data(), nullptr, nullptr,
                        FALSE, 0, nullptr, nullptr, &startup, &created))
        return false;
    return Created(created, process);
}

bool ProgramLauncher::StartAs(HANDLE token, const char* path, const char* commandLine, ScopedHandle* process)
{
    // Already loaded where a token could be had: taking a token needs it too.
    HMODULE advapi = GetModuleHandleA("advapi32.dll");
    if (advapi == nullptr || token == nullptr)
        return false;
    // An array rather than a pointer to a literal, because lpDesktop is a non-const string.
    char desktop[] = "winsta0\\default";
    std::vector<char> arguments = Arguments(commandLine);
    PROCESS_INFORMATION created;
    std::memset(&created, 0, sizeof(created));

    const CreateAsUserFunction createAsUser =
        reinterpret_cast<CreateAsUserFunction>(GetProcAddress(advapi, "CreateProcessAsUserA"));
    if (createAsUser != nullptr) {
        STARTUPINFOA startup;
        std::memset(&startup, 0, sizeof(startup));
        startup.cb = sizeof(startup);
        startup.lpDesktop = desktop;
        if (createAsUser(token, path, arguments.empty() ? nullptr : arguments.data(), nullptr, nullptr, FALSE, 0,
                         nullptr, nullptr, &startup, &created))
            return Created(created, process);
        // An administrator that is not the system lacks the right to assign a
        // token; the secondary logon service can start it instead.
        if (GetLastError() != ERROR_PRIVILEGE_NOT_HELD)
            return false;
    }
    const CreateWithTokenFunction createWithToken =
        reinterpret_cast<CreateWithTokenFunction>(GetProcAddress(advapi, "CreateProcessWithTokenW"));
    std::vector<WCHAR> widePath = Wide(path);
    std::vector<WCHAR> wideArguments = Wide(commandLine);
    std::vector<WCHAR> wideDesktop = Wide(desktop);
    // Arguments that were given but did not convert stop the start here, rather than launching the
    // program without them.
    if (createWithToken == nullptr || widePath.empty() || (commandLine != nullptr && wideArguments.empty()))
        return false;
    STARTUPINFOW startup;
    std::memset(&startup, 0, sizeof(startup));
    startup.cb = sizeof(startup);
    startup.lpDesktop = wideDesktop.data();
    if (!createWithToken(token, 0, widePath.data(), wideArguments.empty() ? nullptr : wideArguments.data(), 0,
                         nullptr, nullptr, &startup, &created))
        return false;
    return Created(created, process);
}

#include "ProgramLauncher.h"
#include <cstring>
#include <vector>

bool ProgramLauncher::Start(const char* path, const char* commandLine, ScopedHandle* process)
{
    // CreateProcessA may write into the command line, so it gets its own copy.
    std::vector<char> arguments;
    if (commandLine != nullptr)
        arguments.assign(commandLine, commandLine + std::strlen(commandLine) + 1);
    STARTUPINFOA startup;
    std::memset(&startup, 0, sizeof(startup));
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION created;
    std::memset(&created, 0, sizeof(created));
    if (!CreateProcessA(path, arguments.empty() ? nullptr : arguments.data(), nullptr, nullptr,
                        FALSE, 0, nullptr, nullptr, &startup, &created))
        return false;
    CloseHandle(created.hThread);
    if (process != nullptr)
        process->Reset(created.hProcess);
    else
        CloseHandle(created.hProcess);
    return true;
}

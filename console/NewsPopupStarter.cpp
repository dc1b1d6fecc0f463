#include "NewsPopupStarter.h"
#include <windows.h>
#include <cstdio>

void NewsPopupStarter::Start(const char* programFolder)
{
    char commandLine[MAX_PATH];
    const int length = snprintf(commandLine, sizeof(commandLine), "%spellow.exe", programFolder);
    if (length <= 0 || length >= static_cast<int>(sizeof(commandLine))) return;
    // A path with blanks would otherwise be split at the first one.
    char quoted[MAX_PATH + 2];
    snprintf(quoted, sizeof(quoted), "\"%s\"", commandLine);
    STARTUPINFOA startup;
    ZeroMemory(&startup, sizeof(startup));
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process;
    if (!CreateProcessA(nullptr, quoted, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process)) return;
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
}

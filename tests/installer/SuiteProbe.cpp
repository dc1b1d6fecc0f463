/*
 * Looks for windows and processes with plain Win32 queries: a registered message that the wanted
 * window answers, a walk over the windows below a parent, a process snapshot, and a lookup by
 * class and title. Each call looks afresh and keeps nothing for the next one.
 */
#include "SuiteProbe.h"
#include <tlhelp32.h>
#include <cstring>
#include <SuiteNames.h>
#include <WindowProbe.h>

namespace SuiteProbe {

namespace {


struct TextSearch {
    const std::string* text;
    HWND found;
};

BOOL CALLBACK HasText(HWND window, LPARAM data)
{
    auto* search = reinterpret_cast<TextSearch*>(data);
    char buffer[512] = "";
    GetWindowTextA(window, buffer, sizeof(buffer));
    // The whole text has to match, case included, and at most 511 characters are read. FALSE ends
    // the enumeration, so `found` keeps the first match.
    if (*search->text == buffer) {
        search->found = window;
        return FALSE;
    }
    return TRUE;
}

}  // namespace

HWND ConsoleWindow(DWORD processId)
{
    const UINT message = RegisterWindowMessageA(SuiteNames::kFindConsoleMessage);
    return WindowProbe::FindTopLevel(processId, [message](HWND window) {
        DWORD_PTR answer = 0;
        // DefWindowProc answers an unknown message with 0, so a reply alone proves nothing. The
        // 200 ms limit keeps a stuck window from holding up the search.
        return SendMessageTimeoutA(window, message, 0, 0, SMTO_BLOCK | SMTO_ABORTIFHUNG, 200, &answer) &&
               answer == message;
    });
}

HWND ChildWithText(HWND parent, const std::string& text)
{
    TextSearch search{&text, nullptr};
    EnumChildWindows(parent, HasText, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

bool ProcessRuns(const std::string& exeName)
{
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE)
        return false;
    PROCESSENTRY32 entry = {};
    entry.dwSize = sizeof(entry);
    bool found = false;
    for (BOOL more = Process32First(snapshot, &entry); more && !found; more = Process32Next(snapshot, &entry)) {
        const char* slash = std::strrchr(entry.szExeFile, '\\');
        found = lstrcmpiA(slash != nullptr ? slash + 1 : entry.szExeFile, exeName.c_str()) == 0;
    }
    CloseHandle(snapshot);
    return found;
}

HWND NewsPopupWindow()
{
    return FindWindowA("#32770", "Haldrex News");
}

}  // namespace SuiteProbe

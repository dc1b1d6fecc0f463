/*
 * Find passes the address of its result through EnumWindows to TestWindow, which stores the first
 * window that answers the registered message with that message's own number. Stop and BringForward
 * take such a handle.
 */
#include "ConsoleFinder.h"
#include "ConsoleMessages.h"

namespace {
const UINT kAnswerTimeout = 200;
}

BOOL CALLBACK ConsoleFinder::TestWindow(HWND hwnd, LPARAM found)
{
    DWORD_PTR answer = 0;
    if (SendMessageTimeoutA(hwnd, WM_TOLVANE_FIND_CONSOLE, 0, 0, SMTO_BLOCK | SMTO_ABORTIFHUNG,
                            kAnswerTimeout, &answer) &&
        answer == WM_TOLVANE_FIND_CONSOLE) {
        *reinterpret_cast<HWND*>(found) = hwnd;
        return FALSE;
    }
    return TRUE;
}

HWND ConsoleFinder::Find()
{
    HWND found = nullptr;
    EnumWindows(TestWindow, reinterpret_cast<LPARAM>(&found));
    return found;
}

void ConsoleFinder::Stop(HWND console, DWORD waitMilliseconds)
{
    DWORD processId = 0;
    GetWindowThreadProcessId(console, &processId);
    // Opened before WM_CLOSE is posted: a console that closes quickly could be gone by then,
    // leaving no process to wait for.
    HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, processId);
    PostMessageA(console, WM_CLOSE, 0, 0);
    if (process) {
        WaitForSingleObject(process, waitMilliseconds);
        CloseHandle(process);
    }
}

void ConsoleFinder::BringForward(HWND console)
{
    ShowWindow(console, SW_SHOW);
    if (IsIconic(console)) ShowWindow(console, SW_RESTORE);
    SetForegroundWindow(console);
}

/*
 * Polls for conditions and finds top-level windows; the search by class name wraps its test in a
 * predicate for the general search, which hands it through EnumWindows to TestWindow.
 */
#include "WindowProbe.h"
#include <cstring>

namespace WindowProbe {

bool WaitUntil(const std::function<bool()>& condition, DWORD timeout)
{
    DWORD start = GetTickCount();
    for (;;) {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        // Tested after the pump, so this thread's windows have handled their messages, and at
        // least once even with a zero timeout.
        if (condition()) return true;
        if (GetTickCount() - start > timeout) return false;
        Sleep(20);
    }
}

namespace {
struct Search {
    DWORD processId;
    const std::function<bool(HWND)>* accept;
    HWND found;
};

// Enumeration callbacks are stdcall on i686, which a lambda cannot be.
BOOL CALLBACK TestWindow(HWND hwnd, LPARAM parameter)
{
    Search* search = reinterpret_cast<Search*>(parameter);
    DWORD owner = 0;
    GetWindowThreadProcessId(hwnd, &owner);
    if (search->processId != 0 && owner != search->processId) return TRUE;
    if (!(*search->accept)(hwnd)) return TRUE;
    // FALSE ends the enumeration at the first match; TRUE above moves on to the next window.
    search->found = hwnd;
    return FALSE;
}
}  // namespace

HWND FindTopLevel(DWORD processId, const std::function<bool(HWND)>& accept)
{
    Search search = {processId, &accept, nullptr};
    EnumWindows(TestWindow, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

HWND FindTopLevel(DWORD processId, const char* className)
{
    return FindTopLevel(processId, [className](HWND hwnd) {
        char name[64] = "";
        GetClassNameA(hwnd, name, sizeof(name));
        return className == nullptr || strcmp(name, className) == 0;
    });
}

}  // namespace WindowProbe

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
        if (condition()) return true;
        if (GetTickCount() - start > timeout) return false;
        Sleep(20);
    }
}

namespace {
struct Search {
    DWORD processId;
    const char* className;
    HWND found;
};

BOOL CALLBACK TestWindow(HWND hwnd, LPARAM parameter)
{
    Search* search = reinterpret_cast<Search*>(parameter);
    DWORD owner = 0;
    GetWindowThreadProcessId(hwnd, &owner);
    if (owner != search->processId) return TRUE;
    char name[64] = "";
    GetClassNameA(hwnd, name, sizeof(name));
    if (search->className && strcmp(name, search->className) != 0) return TRUE;
    search->found = hwnd;
    return FALSE;
}
}  // namespace

HWND FindTopLevel(DWORD processId, const char* className)
{
    Search search = {processId, className, nullptr};
    EnumWindows(TestWindow, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

}  // namespace WindowProbe

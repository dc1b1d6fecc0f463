// standin_locker.exe <file>...: opens each file without sharing and holds it,
// as a running program holds its own files. It ends when the event
// "HaldrexStandinLocker.end.<process id>" is set, when its hidden window is
// closed, or when Windows ends the session. Events go to "locker.log" beside it.
#include <windows.h>
#include <cstdio>
#include <string>
#include <vector>
#include "StandinCommandLine.h"
#include "StandinLog.h"

namespace {

const char kClassName[] = "HaldrexStandinLocker";

LRESULT CALLBACK LockerWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_ENDSESSION:
        if (wParam)
            PostQuitMessage(0);
        return 0;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    default:
        return DefWindowProcA(window, message, wParam, lParam);
    }
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int)
{
    const StandinLog log("locker.log");
    char endName[64];
    std::snprintf(endName, sizeof(endName), "HaldrexStandinLocker.end.%lu", GetCurrentProcessId());
    HANDLE endEvent = CreateEventA(nullptr, TRUE, FALSE, endName);

    std::vector<HANDLE> files;
    for (const std::string& path : StandinCommandLine::Arguments()) {
        HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE) {
            log.Write(("cannot-lock " + path).c_str());
            continue;
        }
        files.push_back(file);
        log.Write(("locked " + path).c_str());
    }

    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = LockerWindowProc;
    windowClass.hInstance = instance;
    windowClass.lpszClassName = kClassName;
    RegisterClassA(&windowClass);
    // Windows sends the end-session messages only to processes with a window.
    HWND window = CreateWindowExA(0, kClassName, log.ExeName().c_str(), WS_OVERLAPPEDWINDOW,
                                  CW_USEDEFAULT, CW_USEDEFAULT, 200, 100, nullptr, nullptr,
                                  instance, nullptr);
    bool running = window != nullptr && endEvent != nullptr;
    while (running) {
        const DWORD wait = MsgWaitForMultipleObjects(1, &endEvent, FALSE, INFINITE, QS_ALLINPUT);
        if (wait != WAIT_OBJECT_0 + 1)
            break;
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) {
                running = false;
                break;
            }
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
    }
    for (HANDLE file : files)
        CloseHandle(file);
    log.Write("end");
    if (window != nullptr)
        DestroyWindow(window);
    if (endEvent != nullptr)
        CloseHandle(endEvent);
    return 0;
}

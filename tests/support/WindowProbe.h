#pragma once
#include <windows.h>
#include <functional>

// Waiting for what other processes do to their windows.
namespace WindowProbe {
// Polls the condition, pumping this thread's messages, until it holds or the time is up.
bool WaitUntil(const std::function<bool()>& condition, DWORD timeout = 10000);
// The first top-level window of the process whose class is the given one (nullptr: any).
HWND FindTopLevel(DWORD processId, const char* className = "#32770");
// The first top-level window of the process (0: of any process) that accept takes.
HWND FindTopLevel(DWORD processId, const std::function<bool(HWND)>& accept);
}

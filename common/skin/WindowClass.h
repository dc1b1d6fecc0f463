#pragma once
#include <windows.h>

// Whether a window is of the named window class (letter case ignored).
bool IsWindowClass(HWND window, const char* className);

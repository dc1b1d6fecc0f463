/*
 * Compares the class name GetClassNameA reports; a failed call gives false.
 */
#include "WindowClass.h"

bool IsWindowClass(HWND window, const char* className)
{
    char name[64] = "";
    return GetClassNameA(window, name, sizeof(name)) > 0 && lstrcmpiA(name, className) == 0;
}

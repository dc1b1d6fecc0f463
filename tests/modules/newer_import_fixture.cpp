// A library that imports a function of Windows Vista on purpose: the module
// checks must find it. Never shipped.
#include <windows.h>

extern "C" __declspec(dllimport) ULONGLONG WINAPI GetTickCount64(void);

extern "C" __declspec(dllexport) ULONGLONG NewerImportFixtureTicks(void)
{
    return GetTickCount64();
}

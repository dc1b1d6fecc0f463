// A library that imports a function of Windows Vista on purpose: the module
// checks must find it. Never shipped.
#include <windows.h>
#include <cstdint>

extern "C" __declspec(dllimport) ULONGLONG WINAPI GetTickCount64(void);

extern "C" __declspec(dllexport) ULONGLONG NewerImportFixtureTicks(void)
{
    return GetTickCount64();
}

// A plug-in's entry point linked without the kit's .def: on i686 its export
// keeps the __stdcall decoration, which the module checks must see.
extern "C" __declspec(dllexport) intptr_t WINAPI process_data(int command, intptr_t data)
{
    return command + data;
}

#pragma once
#include <windows.h>
#include <cstring>

// Loads a library of the system by its full path in the system folder, so a
// file of the same name in the current folder or on the search path is never
// taken instead. nullptr when it is not there.
inline HMODULE LoadSystemLibrary(const char* name)
{
    char path[MAX_PATH];
    const UINT length = GetSystemDirectoryA(path, MAX_PATH);
    const size_t nameLength = std::strlen(name);
    if (length == 0 || length + 1 + nameLength >= MAX_PATH)
        return nullptr;
    path[length] = '\\';
    std::memcpy(path + length + 1, name, nameLength + 1);
    return LoadLibraryA(path);
}

/*
 * Cuts the executable's full path after its last backslash, and gives an empty string when the
 * path cannot be read.
 */
#include "ProgramFolder.h"
#include <windows.h>

std::string ProgramFolder()
{
    char path[MAX_PATH] = "";
    const DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return std::string();
    const std::string file(path, length);
    const std::string::size_type slash = file.rfind('\\');
    return slash == std::string::npos ? std::string() : file.substr(0, slash + 1);
}

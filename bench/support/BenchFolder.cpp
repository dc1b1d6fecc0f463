/*
 * Makes a named work folder below the temporary path and keeps its path only if it exists.
 */
#include "BenchFolder.h"
#include <windows.h>

BenchFolder::BenchFolder(const char* name)
{
    char temp[MAX_PATH];
    const DWORD length = GetTempPathA(MAX_PATH, temp);
    if (length == 0 || length >= MAX_PATH)
        return;
    const std::string parent = std::string(temp) + "haldrex-bench\\";
    const std::string folder = parent + name + "\\";
    CreateDirectoryA(parent.c_str(), nullptr);
    CreateDirectoryA(folder.c_str(), nullptr);
    // CreateDirectoryA also fails for a folder that already exists, so the attributes decide.
    const DWORD attributes = GetFileAttributesA(folder.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
        path_ = folder;
}

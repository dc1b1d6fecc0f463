/*
 * Copies a file of the Windows folder aside when constructed, and when destroyed moves that copy
 * back, or deletes the file if the copy had failed.
 */
#include "WindowsFileGuard.h"
#include <windows.h>

WindowsFileGuard::WindowsFileGuard(const std::string& name)
{
    char folder[MAX_PATH] = "";
    GetWindowsDirectoryA(folder, MAX_PATH);
    path_ = std::string(folder) + "\\" + name;
    existed_ = CopyFileA(path_.c_str(), (path_ + ".haldrex-saved").c_str(), FALSE) != FALSE;
}

WindowsFileGuard::~WindowsFileGuard()
{
    if (existed_)
        MoveFileExA((path_ + ".haldrex-saved").c_str(), path_.c_str(), MOVEFILE_REPLACE_EXISTING);
    else
        DeleteFileA(path_.c_str());
}

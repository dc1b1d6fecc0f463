#include "NewsPaths.h"
#include <cstdio>
#include <cstring>

CString NewsPaths::ProgramFolder()
{
    char path[MAX_PATH] = "";
    const DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return CString();
    char* slash = std::strrchr(path, '\\');
    if (!slash) return CString();
    slash[1] = '\0';
    return CString(path);
}

bool NewsPaths::Join(const char* folder, const char* name, char (&path)[MAX_PATH])
{
    const int needed = std::snprintf(path, sizeof path, "%s%s", folder ? folder : "", name ? name : "");
    if (needed < 0 || static_cast<size_t>(needed) >= sizeof path) {
        path[0] = '\0';
        return false;
    }
    return true;
}

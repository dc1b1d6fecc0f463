/*
 * Gives the popup's folder and builds file paths in it.
 */
#include "NewsPaths.h"
#include <cstdio>
#include <ProgramFolder.h>

CString NewsPaths::ProgramFolder()
{
    return CString(::ProgramFolder().c_str());
}

bool NewsPaths::Join(const char* folder, const char* name, char (&path)[MAX_PATH])
{
    const int needed = std::snprintf(path, sizeof path, "%s%s", folder ? folder : "", name ? name : "");
    // snprintf returns the full length without the terminator, so 259 characters fit MAX_PATH and
    // 260 do not.
    if (needed < 0 || static_cast<size_t>(needed) >= sizeof path) {
        path[0] = '\0';
        return false;
    }
    return true;
}

#pragma once
#include <string>
#include "FolderRights.h"

// What Windows NT keeps about who owns a file and who may change a folder,
// read through advapi32 functions that are looked up at run time: Windows 9x
// has no such thing. The decisions are made by the window-free rules.
class FileSecurity {
public:
    // The owner of a file or folder in text form ("S-1-5-32-544"); false when
    // it cannot be read (no such calls, no such file, or no owner).
    static bool Owner(const std::string& path, std::string* sid);
    // Whether the folder exists and, on NT, its access list.
    static FolderRights::Facts FolderFacts(const std::string& folder, bool windowsNt);
};

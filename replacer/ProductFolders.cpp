#include "ProductFolders.h"
#include <windows.h>
#include "SystemPathCheck.h"

bool ProductFolders::Contain(const std::string& path) const { return Contain(path, nullptr); }

bool ProductFolders::Contain(const std::string& path, std::string* checked) const
{
    // A console started from its Run value runs under the 8.3 short path, and
    // live.ini may name a folder either way: the check compares long forms.
    return SystemPathCheck::Inside(path, folders_, checked);
}

bool ProductFolders::IsFile(const std::string& path)
{
    const DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

#include "ProductFolders.h"
#include <windows.h>
#include "LongPathName.h"
#include "PathInside.h"

bool ProductFolders::Contain(const std::string& path) const
{
    // A console started from its Run value runs under the 8.3 short path, and
    // live.ini may name a folder either way: the check compares long forms.
    return PathInside::CheckAny(path, folders_, &LongPathName::Of);
}

bool ProductFolders::Contain(const std::string& path, std::string* checked) const
{
    std::string canonical;
    if (!PathInside::Canonical(path, true, &canonical) ||
        !PathInside::Canonical(LongPathName::Of(canonical), true, &canonical) || !Contain(canonical))
        return false;
    if (checked != nullptr)
        *checked = canonical;
    return true;
}

bool ProductFolders::IsFile(const std::string& path)
{
    const DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

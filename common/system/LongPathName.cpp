#include "LongPathName.h"
#include <windows.h>
#include "ScopedFind.h"

namespace {

// Length of the part that names the drive or the share, with its backslash:
// "C:\" or "\\server\share\"; 0 for a relative path.
size_t RootLength(const std::string& path)
{
    if (path.size() >= 3 && path[1] == ':' && path[2] == '\\')
        return 3;
    if (path.compare(0, 2, "\\\\") != 0)
        return 0;
    const size_t server = path.find('\\', 2);
    if (server == std::string::npos || server == 2)
        return 0;
    const size_t share = path.find('\\', server + 1);
    if (share == std::string::npos || share == server + 1)
        return 0;
    return share + 1;
}

// The name the file system gives the entry, or false when there is none or
// the part is no plain name (wildcards would match other entries).
bool StoredName(const std::string& path, std::string* name)
{
    if (path.find_first_of("*?") != std::string::npos)
        return false;
    WIN32_FIND_DATAA found;
    ScopedFind search(FindFirstFileA(path.c_str(), &found));
    if (!search.IsValid())
        return false;
    *name = found.cFileName;
    return true;
}

}  // namespace

std::string LongPathName::Of(const std::string& path)
{
    const size_t root = RootLength(path);
    if (root == 0)
        return path;
    std::string result = path.substr(0, root);
    size_t start = root;
    while (start < path.size()) {
        size_t end = path.find('\\', start);
        if (end == std::string::npos)
            end = path.size();
        const std::string part = path.substr(start, end - start);
        std::string name;
        if (part.empty() || part == "." || part == ".." || !StoredName(result + part, &name)) {
            // Nothing further down can be found either.
            result += path.substr(start);
            break;
        }
        result += name;
        if (end < path.size())
            result += '\\';
        start = end + 1;
    }
    return result.size() < MAX_PATH ? result : path;
}

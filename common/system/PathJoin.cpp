/*
 * Measures both parts before copying, so a refused join leaves an empty string.
 */
#include "PathJoin.h"
#include <cstring>

bool PathJoin::Join(const char* folder, const char* name, char* path, size_t size)
{
    if (size == 0) return false;
    path[0] = '\0';
    if (folder == nullptr) folder = "";
    if (name == nullptr) name = "";
    const size_t folderLength = std::strlen(folder);
    const size_t nameLength = std::strlen(name);
    // The subtraction cannot wrap after the first test; size 10 and folder length 6 allow a name
    // of 3.
    if (folderLength >= size || nameLength >= size - folderLength) return false;
    std::memcpy(path, folder, folderLength);
    std::memcpy(path + folderLength, name, nameLength + 1);
    return true;
}

/*
 * Splits and checks path text for the process queries.
 */
#include "ProcessQuery.h"
#include <cstring>

const char* ProcessQuery::FileNamePart(const char* path)
{
    const char* slash = std::strrchr(path, '\\');
    return slash ? slash + 1 : path;
}

bool ProcessQuery::CopyFullPath(const char* text, char* path)
{
    const size_t length = strnlen(text, MAX_PATH);
    // A bare name such as calc.exe is refused, and path stays untouched.
    if (length == 0 || length >= MAX_PATH || std::strchr(text, '\\') == nullptr)
        return false;
    std::memcpy(path, text, length + 1);
    return true;
}

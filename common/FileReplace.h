#pragma once
// Replaces the whole contents of a file so that a failure at any step leaves
// the old file as it was: the bytes go to a temporary file in the same folder,
// are flushed to the disk, and only then take the old file's place.
// The interface is plain C++; the source holds the Windows and POSIX forms.
#include <cstddef>

class FileReplace {
public:
    // False, with the old file unchanged and no temporary file left behind,
    // when the folder is missing, the file is read-only, or a write, flush or
    // rename fails. A missing file in an existing folder is created.
    static bool WriteWhole(const char* path, const char* data, size_t size);
};

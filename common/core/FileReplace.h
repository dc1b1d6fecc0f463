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
    // rename fails. A missing file in an existing folder is created. The file
    // keeps its permissions (on Windows its hidden and system marks).
    static bool WriteWhole(const char* path, const char* data, size_t size);

#ifdef _WIN32
    // The last step where MoveFileEx is missing (Windows 9x): newFile takes the
    // place of path by renames alone. True when it did; newFile is then gone.
    // On failure path holds the old file again and newFile is deleted; only
    // when the old file cannot be put back do both copies stay, under their
    // own names.
    static bool MoveIntoPlaceByRenames(const char* newFile, const char* path);
#endif
};

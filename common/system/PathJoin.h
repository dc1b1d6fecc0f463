#pragma once
#include <cstddef>

// Joins a folder (ending with its separator, or empty) and a file name into a
// path buffer. A path that does not fit is refused rather than cut: a cut path
// names another file.
class PathJoin {
public:
    // True when folder + name fit with their terminator; otherwise false and
    // path is empty. A null folder or name counts as empty.
    static bool Join(const char* folder, const char* name, char* path, size_t size);

    template <size_t N>
    static bool Join(const char* folder, const char* name, char (&path)[N])
    {
        return Join(folder, name, path, N);
    }
};

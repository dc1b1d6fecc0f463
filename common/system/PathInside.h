#pragma once
#include <string>
#include <vector>

// Decides whether a path that another process or a file reported lies inside a
// folder. Both are first made canonical: "/" read as "\", repeated separators
// merged, "." and ".." resolved, then mapped to their long form; the compare
// ignores letter case and goes by whole names, so C:\Haldrex2\x.exe is not
// inside C:\Haldrex. What cannot be made canonical is refused and counts as
// outside: relative paths, device names and the \\?\ and \\.\ forms, alternate
// streams, wildcards, names ending in a dot or a blank (Windows drops those),
// ".." above the root, and a UNC path unless the folder is one.
//
// Plain text work without windows.h; the file system's part, the long form of
// 8.3 short names, comes in as a function, so the rules build natively too.
class PathInside {
public:
    // The long form of a canonical full path, as the file system names it.
    typedef std::string (*LongForm)(const std::string& path);

    // The canonical text of path ("C:\a\b", "C:\", "\\server\share\a"); false
    // when it cannot be made canonical. A UNC path is refused unless allowUnc.
    static bool Canonical(const std::string& path, bool allowUnc, std::string* canonical);

    // True when path lies strictly below folder. longForm may be null (no
    // short names are mapped).
    static bool Check(const std::string& path, const std::string& folder, LongForm longForm);
    // True when path lies below any of folders.
    static bool CheckAny(const std::string& path, const std::vector<std::string>& folders, LongForm longForm);
};

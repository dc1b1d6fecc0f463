#pragma once
#include <string>

// The long form of a path that may hold 8.3 short names ("C:\PROGRA~1\..."),
// built one folder at a time from the names the file system reports, because
// GetLongPathName is missing on Windows 95 and NT 4.0.
class LongPathName {
public:
    // The long form of a full path ("C:\..." or "\\server\share\..."). From the
    // first part that cannot be found on, the path is kept as it was given; a
    // relative path, or a long form that would not fit in MAX_PATH characters,
    // comes back unchanged.
    static std::string Of(const std::string& path);
};

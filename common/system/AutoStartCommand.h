#pragma once
#include <string>

// The text of the console's auto-start value "Tolvane" under Run: the console's
// path alone. Where a volume has no short names the path keeps its blanks, and
// Windows would first try "C:\Program.exe" for an unquoted one, so a path with
// a blank is written in double quotes. Readers take both forms. No windows.h.
class AutoStartCommand {
public:
    // The value's text for a path: quoted when it holds a blank and is not quoted yet.
    static std::string Text(const std::string& path);
    // The path a value names: what lies between its quotes, or the whole text.
    static std::string Program(const std::string& value);
    static bool IsQuoted(const std::string& value);
};

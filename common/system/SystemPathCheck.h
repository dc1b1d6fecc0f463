#pragma once
#include <string>
#include <vector>
#include "PathInside.h"

// The inside-folder check (PathInside) on the ANSI paths the programs get from
// the system and their settings, with the platform's own rules. On Windows NT
// the text goes to UTF-16, names are compared with the system's case rule and
// looked up with the wide calls; on Windows 9x it is walked by characters of
// the ANSI code page and looked up with the ANSI calls. A path that does not
// survive the trip to and from the ANSI code page unchanged is refused: it
// would name another file once handed to an ANSI call.
class SystemPathCheck {
public:
    enum Family { kNt, kWindows9x };

    // The family of the running system.
    static Family Running();

    // True when path lies inside one of folders. checked (may be null) then
    // gets the canonical form with the names the file system stores, in ANSI:
    // the text to start, stop or load, never the one given.
    static bool Inside(const std::string& path, const std::vector<std::string>& folders, std::string* checked);
    // The same with the names looked up so far in a run of checks under the
    // same folders (PathInside::StoredNames), which looks each one up once.
    static bool Inside(const std::string& path, const std::vector<std::string>& folders, std::string* checked,
                       PathInside::StoredNames* remembered);
    // The same for the family given, for tests that run both on one system.
    static bool Inside(const std::string& path, const std::vector<std::string>& folders, std::string* checked,
                       Family family, PathInside::StoredNames* remembered = nullptr);

    // ANSI text to the check's characters and back; false when the text does
    // not survive the round trip through the ANSI code page.
    static bool ToCharacters(const std::string& ansi, Family family, PathInside::Text* characters);
    static bool ToAnsi(const PathInside::Text& characters, Family family, std::string* ansi);
};

#pragma once
#include <string>

// The name the file system stores for one entry of a full path: the long name
// when the path gives its 8.3 short name. Read through FindFirstFile, one entry
// at a time, because GetLongPathName is missing on Windows 95 and NT 4.0.
// Paths are the check's 16-bit text (PathInside): UTF-16 on NT, characters of
// the ANSI code page on 9x.
class LongPathName {
public:
    typedef std::u16string Text;

    // Through the wide call, looked up at run time (Windows 9x only has a stub
    // of it); false when the entry is not found or the call is missing.
    static bool StoredNameWide(const Text& path, Text* name);
    // Through the ANSI call, for Windows 9x; a stored name that is no text of
    // the code page comes back empty, which the check refuses.
    static bool StoredNameAnsi(const Text& path, Text* name);
};

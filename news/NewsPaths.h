#pragma once
#include <windows.h>
#include <CString.h>

// The program folder and the paths of the popup's files in it.
class NewsPaths {
public:
    // The running executable's folder up to and including the last backslash;
    // empty when the path has none or does not fit a path buffer.
    static CString ProgramFolder();
    // folder + name into a path buffer; false (and an empty path) when it does
    // not fit, so a cut path never names another file.
    static bool Join(const char* folder, const char* name, char (&path)[MAX_PATH]);
};

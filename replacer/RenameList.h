#pragma once
// The rename list that Windows 9x carries out at its next start, written as a
// whole through FileReplace: a cut at any point leaves the old list or the
// complete new one (on Windows 9x, between the two renames, the old list
// under its set-aside name, which the next write puts back first). A list that
// is there but cannot be read is never written over. The file calls go
// through FileCalls::Current(); the class itself is window-free.
#include <string>
#include <vector>

#include "RenameListText.h"

class RenameList {
public:
    using Entry = RenameListText::Entry;

    explicit RenameList(std::string path) : path_(std::move(path)) {}

#ifdef _WIN32
    // "qxinit.ini" in the Windows folder; empty when the folder is not known.
    static std::string InWindowsFolder();
#endif

    // True when the list holds every entry afterwards.
    bool Add(const std::vector<Entry>& entries) const;
    bool Add(const char* source, const char* target) const;

    const std::string& Path() const { return path_; }

private:
    std::string path_;
};

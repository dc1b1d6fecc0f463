#pragma once
// The text of the rename list that Windows 9x carries out at its next start:
// section "rename" of an INI file, one line "source=target" per file, the
// pending file's full path as the key and its target's as the value. Plain
// C++ without windows.h.
#include <string>
#include <utility>
#include <vector>

class RenameListText {
public:
    using Entry = std::pair<std::string, std::string>;  // source, target

    // The list's text with the entries added: an entry whose source is already
    // listed (letter case ignored) replaces that line where it stands, a new
    // one follows the last line of the section, and a missing section is
    // added at the end. Every other line keeps its bytes; new lines end in
    // CR LF. False when an entry cannot be one line of the list (a line end in
    // it, an "=" in the source, an empty path): such entries are left out.
    static bool WithEntries(const std::string& text, const std::vector<Entry>& entries, std::string* result);
};

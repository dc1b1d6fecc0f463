#pragma once
#include <string>
#include <vector>

// Decides whether a path that another process or a file reported lies inside a
// folder, on names as the file system reads them. Both are first made
// canonical: "/" read as "\", repeated separators merged, "." and ".."
// resolved, then each name replaced by the one the file system stores (the long
// form of an 8.3 short name). The compare goes by whole names and ignores
// letter case the way the file system does. What cannot be made canonical is
// refused and counts as outside: relative paths, device names (CON, NUL,
// COM0-9, LPT0-9 and their superscript forms, CONIN$ ...), the forms
// \\?\ and \\.\ (which pass the file system's rules by), alternate streams,
// wildcards, names ending in a dot or a blank
// (Windows drops those), ".." above the root, a UNC path unless the folder is
// one, and a stored name that is no plain name.
//
// The text is one 16-bit unit per character: UTF-16 on Windows NT, characters
// of the ANSI code page on Windows 9x (CodePageText), so a lead byte's trail
// byte is never a separator and never case-folded. Plain text work without
// windows.h: the file system's part comes in as functions.
class PathInside {
public:
    typedef std::u16string Text;
    // The upper-case form of one unit as the file system compares names.
    typedef char16_t (*Upcase)(char16_t unit);
    // The name the file system stores for the last part of a canonical path
    // (the long name of a short one); false when there is no such entry.
    typedef bool (*StoredName)(const Text& path, Text* name);

    // The answers of storedName so far, by the exact text asked: a check asks
    // for the folder's names and then for the path's, whose first ones are the
    // folder's again, and checks of several paths under one folder ask for the
    // folder's names each time. Each lookup is a round of file system calls. A
    // caller keeps one only while it may take the folders as unchanged (one
    // run over a list of paths); every check keeps one of its own anyway.
    class StoredNames {
    public:
        bool Look(StoredName storedName, const Text& path, Text* name);

    private:
        struct Answer {
            Text path;
            bool found;
            Text name;
        };
        std::vector<Answer> answers_;
    };

    struct FileSystem {
        Upcase upcase = nullptr;          // null: UpcaseTable
        StoredName storedName = nullptr;  // null: names are taken as given
        StoredNames* remembered = nullptr;  // null: each check remembers for itself
    };

    // The canonical text of path ("C:\a\b", "C:\", "\\server\share\a"); false
    // when it cannot be made canonical. A UNC path is refused unless allowUnc.
    static bool Canonical(const Text& path, bool allowUnc, Text* canonical);

    // True when path lies strictly below folder; checked (may be null) then
    // gets the canonical path with the stored names, the form to act on.
    // fileSystem may be null (the built-in case rule, no lookups).
    static bool Check(const Text& path, const Text& folder, const FileSystem* fileSystem, Text* checked = nullptr);
    // True when path lies below any of folders.
    static bool CheckAny(const Text& path, const std::vector<Text>& folders, const FileSystem* fileSystem,
                         Text* checked = nullptr);

    // A case rule that holds on every Windows file system: letters of ASCII,
    // Latin-1, Latin Extended-A, Greek, Cyrillic and the full-width Latin
    // letters to their capitals. It folds no pair the file system keeps apart;
    // a pair it misses only makes a path count as outside.
    static char16_t UpcaseTable(char16_t unit);
    // ASCII letters alone: the rule for characters of an unknown code page.
    static char16_t UpcaseAscii(char16_t unit);

    // The same on text of a single-byte code page, each byte one character
    // (Latin-1; the case rule is UpcaseTable unless fileSystem names another).
    static bool Canonical(const std::string& path, bool allowUnc, std::string* canonical);
    static bool Check(const std::string& path, const std::string& folder, const FileSystem* fileSystem);
    static bool CheckAny(const std::string& path, const std::vector<std::string>& folders,
                         const FileSystem* fileSystem);
};

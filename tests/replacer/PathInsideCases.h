#pragma once
// The names an attacker would hand the inside-folder check, as ANSI bytes. The
// native tests read them with a fixed stand-in for the file system; the Windows
// test reads the same table through the system's own calls, under its code page.
//
// Paths may start with a placeholder for a folder that has a short name:
// "<L>" is the folder (natively C:\Program Files\Haldrex), "<S>" its short
// form, "<P>" the folder above it and "<p>" that one's short form.
#include <string>

struct PathInsideCase {
    const char* path;
    const char* folder;
    bool inside;       // read with a single-byte code page
    bool inside932;    // read by characters of code page 932 (as UTF-16 on NT, by the walk on 9x)
};

// The same answer in every code page.
#define SAME(path, folder, inside) {path, folder, inside, inside}

const PathInsideCase kPathInsideCases[] = {
    // Inside, at any depth; the folder with or without its backslash.
    SAME("<L>\\tolvane.exe", "<L>", true),
    SAME("<L>\\plugins\\scan.dll", "<L>\\", true),
    SAME("C:\\x.exe", "C:\\", true),
    // Outside: elsewhere, the folder itself, another drive.
    SAME("C:\\elsewhere\\x.exe", "<L>", false),
    SAME("<L>", "<L>", false),
    SAME("<L>\\", "<L>", false),
    SAME("D:\\Program Files\\Haldrex\\x.exe", "<L>", false),
    // A sibling whose name starts like the folder's.
    SAME("C:\\Haldrex2\\x.exe", "C:\\Haldrex", false),
    SAME("C:\\Haldrex.old\\x.exe", "C:\\Haldrex", false),
    // A folder whose name is the start of the folder's.
    SAME("C:\\Hald\\x.exe", "C:\\Haldrex", false),
    // ".." that climbs out, and ".." that climbs back in; ".", "/" and doubled separators.
    SAME("C:\\Haldrex\\..\\elsewhere\\x.exe", "C:\\Haldrex", false),
    SAME("C:\\Haldrex\\sub\\..\\..\\Haldrex2\\x.exe", "C:\\Haldrex", false),
    SAME("C:\\Haldrex\\..\\Haldrex\\x.exe", "C:\\Haldrex", true),
    SAME("C:\\elsewhere\\..\\Haldrex\\sub\\.\\x.exe", "C:\\Haldrex", true),
    SAME("C:/Haldrex//sub/x.exe", "C:\\Haldrex", true),
    SAME("C:\\Haldrex\\x.exe", "C:\\elsewhere\\..\\Haldrex", true),
    SAME("C:\\Haldrex\\..", "C:\\", false),
    // ".." above the root is not followed.
    SAME("C:\\..\\Haldrex\\x.exe", "C:\\Haldrex", false),
    // Letter case, ASCII and beyond (E with acute in Windows-1252; in 932 these
    // bytes are a half-width kana and lead bytes).
    SAME("c:\\HALDREX\\TOLVANE.EXE", "C:\\Haldrex", true),
    SAME("C:\\HALDREX2\\x.exe", "c:\\haldrex", false),
    {"C:\\\xC9t\xE9\\x.exe", "C:\\\xE9T\xC9", true, false},
    // Short and long forms, either side.
    SAME("<S>\\TOLVANE.EXE", "<L>", true),
    SAME("<L>\\tolvane.exe", "<S>", true),
    SAME("<p>\\elsewhere\\x.exe", "<S>", false),
    SAME("<S>\\..\\..\\x.exe", "<P>", false),
    // UNC: only inside a UNC folder, on the same server and share.
    SAME("\\\\server\\share\\Haldrex\\x.exe", "C:\\Haldrex", false),
    SAME("\\\\server\\share\\Haldrex\\x.exe", "\\\\server\\share\\Haldrex", true),
    SAME("\\\\SERVER\\Share\\haldrex\\x.exe", "\\\\server\\share\\Haldrex", true),
    SAME("\\\\server\\other\\Haldrex\\x.exe", "\\\\server\\share\\Haldrex", false),
    SAME("\\\\server\\share\\..\\other\\x.exe", "\\\\server\\share", false),
    SAME("C:\\Haldrex\\x.exe", "\\\\server\\share\\Haldrex", false),
    // Device namespace and native forms.
    SAME("\\\\?\\C:\\Haldrex\\x.exe", "C:\\Haldrex", false),
    SAME("\\\\.\\C:\\Haldrex\\x.exe", "C:\\Haldrex", false),
    SAME("\\\\?\\C:\\Haldrex\\x.exe", "\\\\server\\share", false),
    SAME("\\\\.\\pipe\\x", "\\\\server\\share", false),
    SAME("\\??\\C:\\Haldrex\\x.exe", "C:\\Haldrex", false),
    SAME("C:\\Haldrex\\x.exe", "\\\\?\\C:\\Haldrex", false),
    // Device names in any case, with an extension or blanks too, and in the folder.
    SAME("C:\\Haldrex\\nul", "C:\\Haldrex", false),
    SAME("C:\\Haldrex\\CON.exe", "C:\\Haldrex", false),
    SAME("C:\\Haldrex\\nul.tar.gz", "C:\\Haldrex", false),
    SAME("C:\\Haldrex\\Prn.txt", "C:\\Haldrex", false),
    SAME("C:\\Haldrex\\aux", "C:\\Haldrex", false),
    SAME("C:\\Haldrex\\com1 .txt", "C:\\Haldrex", false),
    SAME("C:\\Haldrex\\COM0", "C:\\Haldrex", false),
    SAME("C:\\Haldrex\\lpt9", "C:\\Haldrex", false),
    SAME("C:\\Haldrex\\LPT0.dll", "C:\\Haldrex", false),
    SAME("C:\\Haldrex\\conin$", "C:\\Haldrex", false),
    SAME("C:\\Haldrex\\CONOUT$.x", "C:\\Haldrex", false),
    SAME("C:\\Haldrex\\clock$", "C:\\Haldrex", false),
    SAME("C:\\Haldrex\\nul\\x.exe", "C:\\Haldrex", false),
    SAME("C:\\Haldrex\\x.exe", "C:\\Haldrex\\aux", false),
    SAME("C:\\Haldrex\\com10.exe", "C:\\Haldrex", true),
    SAME("C:\\Haldrex\\console.exe", "C:\\Haldrex", true),
    SAME("C:\\Haldrex\\lpt.exe", "C:\\Haldrex", true),
    // Alternate streams: a colon after the drive.
    SAME("C:\\Haldrex\\x.exe:hidden", "C:\\Haldrex", false),
    SAME("C:\\Haldrex\\x.exe::$DATA", "C:\\Haldrex", false),
    SAME("C:\\Haldrex:stream\\x.exe", "C:\\", false),
    // Names Windows would read otherwise: trailing dots and blanks, wildcards.
    SAME("C:\\Haldrex.\\x.exe", "C:\\Haldrex", false),
    SAME("C:\\Haldrex \\x.exe", "C:\\Haldrex", false),
    SAME("C:\\Haldrex\\...\\x.exe", "C:\\Haldrex", false),
    SAME("C:\\Haldrex\\*.exe", "C:\\Haldrex", false),
    SAME("C:\\Haldrex\\x<.exe", "C:\\Haldrex", false),
    SAME("C:\\Haldrex\\x\".exe", "C:\\Haldrex", false),
    SAME("C:\\Haldrex\\x\x01.exe", "C:\\Haldrex", false),
    // Relative, drive-relative and rooted paths, and nothing at all.
    SAME("Haldrex\\x.exe", "Haldrex", false),
    SAME("C:Haldrex\\x.exe", "C:\\", false),
    SAME("\\Haldrex\\x.exe", "C:\\Haldrex", false),
    SAME("", "C:\\Haldrex", false),
    SAME("C:\\Haldrex\\x.exe", "", false),
    // Double-byte characters. A look-alike folder differs from the product
    // folder only in a trail byte between 'A' and 'Z' (0x83 0x41 against 0x83 0x61).
    {"C:\\\x83\x61pp\\x.exe", "C:\\\x83\x41pp", true, false},
    {"C:\\\x83\x41PP\\x.exe", "C:\\\x83\x41pp", true, true},
    // A trail byte of 0x5C is no separator: the folder ab+0x95 0x5C holds
    // x.exe, the folder ab+0x95 0x5C+evil beside it does not.
    {"C:\\ab\x95\x5C\\x.exe", "C:\\ab\x95\x5C", true, true},
    {"C:\\ab\x95\x5C" "evil\\x.exe", "C:\\ab\x95\x5C", true, false},
    // ".." after a trail byte of 0x5C is part of one name that ends with a dot.
    {"C:\\Haldrex\\\x95\x5C..\\x.exe", "C:\\Haldrex", true, false},
    // A lead byte without its trail byte is no name.
    {"C:\\Haldrex\\x\x83", "C:\\Haldrex", true, false},
};

#undef SAME

// path with its placeholder replaced: long, short, parent and short parent.
inline std::string ExpandPathInsidePlaceholder(const std::string& path, const std::string& longForm,
                                               const std::string& shortForm, const std::string& parent,
                                               const std::string& shortParent)
{
    if (path.compare(0, 3, "<L>") == 0)
        return longForm + path.substr(3);
    if (path.compare(0, 3, "<S>") == 0)
        return shortForm + path.substr(3);
    if (path.compare(0, 3, "<P>") == 0)
        return parent + path.substr(3);
    if (path.compare(0, 3, "<p>") == 0)
        return shortParent + path.substr(3);
    return path;
}

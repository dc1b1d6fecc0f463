// The inside-folder check on texts alone; short names are mapped by a fixed
// table standing in for the file system.
#include <gtest/gtest.h>
#include <string>
#include "PathInside.h"

namespace {

// What the file system would answer for the two folders that have short names here.
std::string FakeLongForm(const std::string& path)
{
    const struct {
        const char* shortForm;
        const char* longForm;
    } names[] = {
        {"C:\\PROGRA~1\\HALDREX", "C:\\Program Files\\Haldrex"},
        {"C:\\PROGRA~1", "C:\\Program Files"},
    };
    for (const auto& name : names) {
        const std::string shortForm = name.shortForm;
        if (path.compare(0, shortForm.size(), shortForm) == 0 &&
            (path.size() == shortForm.size() || path[shortForm.size()] == '\\'))
            return name.longForm + path.substr(shortForm.size());
    }
    return path;
}

TEST(PathInside, DecidesOnCanonicalLongFormsByWholeNames)
{
    struct Case {
        const char* path;
        const char* folder;
        bool inside;
    };
    const Case cases[] = {
        // Inside, at any depth; the folder with or without its backslash.
        {"C:\\Program Files\\Haldrex\\tolvane.exe", "C:\\Program Files\\Haldrex", true},
        {"C:\\Program Files\\Haldrex\\plugins\\scan.dll", "C:\\Program Files\\Haldrex\\", true},
        {"C:\\x.exe", "C:\\", true},
        // Outside: elsewhere, the folder itself, another drive.
        {"C:\\elsewhere\\x.exe", "C:\\Program Files\\Haldrex", false},
        {"C:\\Program Files\\Haldrex", "C:\\Program Files\\Haldrex", false},
        {"C:\\Program Files\\Haldrex\\", "C:\\Program Files\\Haldrex", false},
        {"D:\\Program Files\\Haldrex\\x.exe", "C:\\Program Files\\Haldrex", false},
        // A sibling whose name starts like the folder's.
        {"C:\\Haldrex2\\x.exe", "C:\\Haldrex", false},
        {"C:\\Haldrex.old\\x.exe", "C:\\Haldrex", false},
        // ".." that climbs out, and ".." that climbs back in; ".", "/" and doubled separators.
        {"C:\\Haldrex\\..\\elsewhere\\x.exe", "C:\\Haldrex", false},
        {"C:\\Haldrex\\sub\\..\\..\\Haldrex2\\x.exe", "C:\\Haldrex", false},
        {"C:\\Haldrex\\..\\Haldrex\\x.exe", "C:\\Haldrex", true},
        {"C:\\elsewhere\\..\\Haldrex\\sub\\.\\x.exe", "C:\\Haldrex", true},
        {"C:/Haldrex//sub/x.exe", "C:\\Haldrex", true},
        {"C:\\Haldrex\\x.exe", "C:\\elsewhere\\..\\Haldrex", true},
        {"C:\\Haldrex\\..", "C:\\", false},
        // ".." above the root is not followed.
        {"C:\\..\\Haldrex\\x.exe", "C:\\Haldrex", false},
        // Letter case.
        {"c:\\program files\\HALDREX\\TOLVANE.EXE", "C:\\Program Files\\Haldrex", true},
        {"C:\\PROGRAM FILES\\haldrex2\\x.exe", "c:\\program files\\haldrex", false},
        // Short and long forms, either side.
        {"C:\\PROGRA~1\\HALDREX\\TOLVANE.EXE", "C:\\Program Files\\Haldrex", true},
        {"C:\\Program Files\\Haldrex\\tolvane.exe", "C:\\PROGRA~1\\HALDREX", true},
        {"C:\\PROGRA~1\\elsewhere\\x.exe", "C:\\PROGRA~1\\HALDREX", false},
        {"C:\\PROGRA~1\\HALDREX\\..\\..\\x.exe", "C:\\Program Files", false},
        // UNC: only inside a UNC folder, on the same server and share.
        {"\\\\server\\share\\Haldrex\\x.exe", "C:\\Haldrex", false},
        {"\\\\server\\share\\Haldrex\\x.exe", "\\\\server\\share\\Haldrex", true},
        {"\\\\SERVER\\Share\\haldrex\\x.exe", "\\\\server\\share\\Haldrex", true},
        {"\\\\server\\other\\Haldrex\\x.exe", "\\\\server\\share\\Haldrex", false},
        {"\\\\server\\share\\..\\other\\x.exe", "\\\\server\\share", false},
        {"C:\\Haldrex\\x.exe", "\\\\server\\share\\Haldrex", false},
        // Device namespace and native forms.
        {"\\\\?\\C:\\Haldrex\\x.exe", "C:\\Haldrex", false},
        {"\\\\.\\C:\\Haldrex\\x.exe", "C:\\Haldrex", false},
        {"\\\\?\\C:\\Haldrex\\x.exe", "\\\\server\\share", false},
        {"\\\\.\\pipe\\x", "\\\\server\\share", false},
        {"\\??\\C:\\Haldrex\\x.exe", "C:\\Haldrex", false},
        {"C:\\Haldrex\\x.exe", "\\\\?\\C:\\Haldrex", false},
        // Device names, with an extension or blanks too.
        {"C:\\Haldrex\\nul", "C:\\Haldrex", false},
        {"C:\\Haldrex\\CON.exe", "C:\\Haldrex", false},
        {"C:\\Haldrex\\com1 .txt", "C:\\Haldrex", false},
        {"C:\\Haldrex\\lpt9", "C:\\Haldrex", false},
        {"C:\\Haldrex\\conin$", "C:\\Haldrex", false},
        {"C:\\Haldrex\\com10.exe", "C:\\Haldrex", true},
        {"C:\\Haldrex\\console.exe", "C:\\Haldrex", true},
        // Alternate streams: a colon after the drive.
        {"C:\\Haldrex\\x.exe:hidden", "C:\\Haldrex", false},
        {"C:\\Haldrex\\x.exe::$DATA", "C:\\Haldrex", false},
        {"C:\\Haldrex:stream\\x.exe", "C:\\", false},
        // Names Windows would read otherwise: trailing dots and blanks, wildcards.
        {"C:\\Haldrex.\\x.exe", "C:\\Haldrex", false},
        {"C:\\Haldrex \\x.exe", "C:\\Haldrex", false},
        {"C:\\Haldrex\\...\\x.exe", "C:\\Haldrex", false},
        {"C:\\Haldrex\\*.exe", "C:\\Haldrex", false},
        // Relative, drive-relative and rooted paths, and nothing at all.
        {"Haldrex\\x.exe", "Haldrex", false},
        {"C:Haldrex\\x.exe", "C:\\", false},
        {"\\Haldrex\\x.exe", "C:\\Haldrex", false},
        {"", "C:\\Haldrex", false},
        {"C:\\Haldrex\\x.exe", "", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.inside, PathInside::Check(c.path, c.folder, &FakeLongForm)) << c.path << " in " << c.folder;
}

TEST(PathInside, CanonicalTextOfAcceptedPaths)
{
    struct Case {
        const char* path;
        bool allowUnc;
        const char* canonical;  // nullptr: refused
    };
    const Case cases[] = {
        {"c:\\a\\.\\b\\..\\c", false, "C:\\a\\c"},
        {"C:/a//b/", false, "C:\\a\\b"},
        {"C:\\a\\..", false, "C:\\"},
        {"\\\\srv\\share\\a\\..\\b", true, "\\\\srv\\share\\b"},
        {"\\\\srv\\share", true, "\\\\srv\\share\\"},
        {"\\\\srv\\share\\a", false, nullptr},
        {"\\\\srv", true, nullptr},
        {"\\\\srv\\..\\a", true, nullptr},
    };
    for (const Case& c : cases) {
        std::string canonical = "untouched";
        EXPECT_EQ(c.canonical != nullptr, PathInside::Canonical(c.path, c.allowUnc, &canonical)) << c.path;
        if (c.canonical != nullptr) {
            EXPECT_EQ(c.canonical, canonical) << c.path;
        }
    }
}

TEST(PathInside, AnyOfTheFolders)
{
    const std::vector<std::string> folders = {"C:\\Haldrex\\", "D:\\Products\\Scanner"};
    EXPECT_TRUE(PathInside::CheckAny("d:\\products\\scanner\\svc.exe", folders, nullptr));
    EXPECT_TRUE(PathInside::CheckAny("C:\\Haldrex\\tolvane.exe", folders, nullptr));
    EXPECT_FALSE(PathInside::CheckAny("D:\\Products\\svc.exe", folders, nullptr));
    EXPECT_FALSE(PathInside::CheckAny("C:\\Haldrex\\tolvane.exe", {}, nullptr));
}

}  // namespace

// The inside-folder check through the system's own calls: the table of hostile
// names that the native tests read with a stand-in, here with real short names,
// real lookups and the code page the system runs with (Windows-1252, or 932
// when the test runs under a Japanese locale).
#include <gtest/gtest.h>
#include <windows.h>
#include <string>
#include <ScratchFolder.h>
#include "PathInsideCases.h"
#include "SystemPathCheck.h"

namespace {

std::string ShortForm(const std::string& path)
{
    char shortPath[MAX_PATH] = "";
    const DWORD length = GetShortPathNameA(path.c_str(), shortPath, MAX_PATH);
    return length > 0 && length < MAX_PATH ? std::string(shortPath) : std::string();
}

// A folder with a short name of its own: <scratch>\Haldrex Program Files\Haldrex.
class PathNames : public ::testing::Test {
protected:
    void SetUp() override
    {
        const UINT codePage = GetACP();
        if (codePage != 1252 && codePage != 932)
            GTEST_SKIP() << "the table knows code pages 1252 and 932, not " << codePage;
        parent = scratch.Path() + "Haldrex Program Files";
        longForm = parent + "\\Haldrex";
        ASSERT_TRUE(CreateDirectoryA(parent.c_str(), nullptr));
        ASSERT_TRUE(CreateDirectoryA(longForm.c_str(), nullptr));
        shortParent = ShortForm(parent);
        shortForm = ShortForm(longForm);
        ASSERT_NE(std::string::npos, shortParent.find('~')) << shortParent;
        ASSERT_NE(std::string::npos, shortForm.find('~')) << shortForm;
    }

    std::string Expand(const char* path) const
    {
        return ExpandPathInsidePlaceholder(path, longForm, shortForm, parent, shortParent);
    }

    void ExpectTable(SystemPathCheck::Family family)
    {
        const bool doubleByte = GetACP() == 932;
        for (const PathInsideCase& c : kPathInsideCases) {
            const std::string path = Expand(c.path), folder = Expand(c.folder);
            EXPECT_EQ(doubleByte ? c.inside932 : c.inside, SystemPathCheck::Inside(path, {folder}, nullptr, family))
                << path << " in " << folder << (family == SystemPathCheck::kNt ? " (NT)" : " (9x)");
        }
    }

    ScratchFolder scratch{"path-names"};
    std::string parent, longForm, shortParent, shortForm;
};

TEST_F(PathNames, TableThroughTheWideCalls) { ExpectTable(SystemPathCheck::kNt); }

// The walk by characters of the code page, with the ANSI calls, as on Windows
// 9x; it folds ASCII letters alone, so the table holds for it in code page 932.
TEST_F(PathNames, TableThroughTheAnsiCallsInCodePage932)
{
    if (GetACP() != 932)
        GTEST_SKIP() << "code page " << GetACP();
    ExpectTable(SystemPathCheck::kWindows9x);
}

// What comes back is the canonical long form: the text to act on.
TEST_F(PathNames, CheckedFormIsTheLongCanonicalOne)
{
    ASSERT_TRUE(scratch.Write("Haldrex Program Files\\Haldrex\\Tolvane.exe", "MZ"));
    for (SystemPathCheck::Family family : {SystemPathCheck::kNt, SystemPathCheck::kWindows9x}) {
        std::string checked = "untouched";
        ASSERT_TRUE(SystemPathCheck::Inside(shortForm + "\\sub\\..\\.\\TOLVANE.EXE", {shortParent}, &checked, family));
        EXPECT_EQ(longForm + "\\Tolvane.exe", checked);
        checked = "untouched";
        EXPECT_FALSE(SystemPathCheck::Inside(scratch.Path() + "Tolvane.exe", {longForm}, &checked, family));
        EXPECT_EQ("untouched", checked);
    }
}

// Without a family given, the check follows the running system: Windows NT
// folds letters beyond ASCII as its file systems do, Windows 9x only ASCII.
TEST_F(PathNames, TheRunningSystemsCaseRuleDecides)
{
    if (GetACP() != 1252)
        GTEST_SKIP() << "the letters are those of code page 1252";
    OSVERSIONINFOA version = {};
    version.dwOSVersionInfoSize = sizeof(version);
    ASSERT_TRUE(GetVersionExA(&version));
    const bool nt = version.dwPlatformId == VER_PLATFORM_WIN32_NT;
    // Neither folder exists, so no lookup evens out the letters' case.
    EXPECT_EQ(nt, SystemPathCheck::Inside(longForm + "\\\xC9t\xE9\\x.exe", {longForm + "\\\xE9T\xC9"}, nullptr));
}

// The checked form goes into path buffers of MAX_PATH characters, the
// terminator included: one character more and it is refused, not cut.
TEST_F(PathNames, ACheckedPathMustFitAPathBuffer)
{
    for (SystemPathCheck::Family family : {SystemPathCheck::kNt, SystemPathCheck::kWindows9x}) {
        for (const size_t length : {static_cast<size_t>(MAX_PATH - 1), static_cast<size_t>(MAX_PATH)}) {
            const std::string path = longForm + "\\" + std::string(length - longForm.size() - 1, 'n');
            ASSERT_EQ(length, path.size());
            std::string checked = "untouched";
            EXPECT_EQ(length < MAX_PATH, SystemPathCheck::Inside(path, {longForm}, &checked, family)) << length;
            EXPECT_EQ(length < MAX_PATH ? path : "untouched", checked);
        }
    }
}

// A stored name the ANSI code page cannot hold: in Windows-1252 the full-width
// backslash becomes a plain one on the way to ANSI, so the name would read as
// two. Reached through its short name, the check refuses it rather than hand
// back a path to another file. Code page 932 holds the character.
TEST_F(PathNames, StoredNamesTheCodePageCannotHoldAreRefused)
{
    const std::wstring wideFolder = std::wstring(longForm.begin(), longForm.end()) + L"\\sub\uFF3Cdir";
    ASSERT_TRUE(CreateDirectoryW(wideFolder.c_str(), nullptr));
    wchar_t shortWide[MAX_PATH] = L"";
    ASSERT_NE(0u, GetShortPathNameW(wideFolder.c_str(), shortWide, MAX_PATH));
    const std::wstring shortName = std::wstring(shortWide).substr(std::wstring(shortWide).find_last_of(L'\\') + 1);
    const std::string path = longForm + "\\" + std::string(shortName.begin(), shortName.end()) + "\\x.exe";

    const bool held = GetACP() == 932;
    for (SystemPathCheck::Family family : {SystemPathCheck::kNt, SystemPathCheck::kWindows9x}) {
        std::string checked = "untouched";
        EXPECT_EQ(held, SystemPathCheck::Inside(path, {longForm}, &checked, family)) << path << " gave " << checked;
        if (held) {
            EXPECT_EQ(longForm + "\\sub\x81\x5F" "dir\\x.exe", checked);
        }
    }
    RemoveDirectoryW(wideFolder.c_str());
}

// Text the code page maps back to other bytes names another file once it is
// handed to an ANSI call again: refused.
TEST(PathNamesRoundTrip, TextThatDoesNotComeBackUnchangedIsRefused)
{
    PathInside::Text characters;
    EXPECT_TRUE(SystemPathCheck::ToCharacters("C:\\Haldrex\\x.exe", SystemPathCheck::kNt, &characters));
    EXPECT_FALSE(SystemPathCheck::ToCharacters(std::string("C:\\a\0b", 6), SystemPathCheck::kNt, &characters));
    // Characters the code page has no bytes for (CJK ideographs in 1252, Hebrew in both).
    std::string ansi;
    EXPECT_EQ(GetACP() == 932, SystemPathCheck::ToAnsi(u"C:\\\u4E2D\u6587\\x.exe", SystemPathCheck::kNt, &ansi));
    EXPECT_FALSE(SystemPathCheck::ToAnsi(u"C:\\\u05D0\\x.exe", SystemPathCheck::kNt, &ansi));
    if (GetACP() == 932) {
        // Two byte forms of one character: only the one the code page writes back is taken.
        EXPECT_TRUE(SystemPathCheck::ToCharacters("C:\\\x81\xE0", SystemPathCheck::kNt, &characters));
        EXPECT_FALSE(SystemPathCheck::ToCharacters("C:\\\x87\x90", SystemPathCheck::kNt, &characters));
    }
}

}  // namespace

// The inside-folder check on texts alone; stored names come from a fixed table
// standing in for the file system.
#include <gtest/gtest.h>
#include <algorithm>
#include <string>
#include <vector>
#include "CodePageText.h"
#include "PathInside.h"
#include "PathInsideCases.h"

namespace {

typedef PathInside::Text Text;

const char kLong[] = "C:\\Program Files\\Haldrex";
const char kShort[] = "C:\\PROGRA~1\\HALDREX";
const char kParent[] = "C:\\Program Files";
const char kShortParent[] = "C:\\PROGRA~1";

Text Units(const std::string& bytes)
{
    Text text;
    for (char byte : bytes)
        text += static_cast<char16_t>(static_cast<unsigned char>(byte));
    return text;
}

Text Upper(Text text)
{
    for (char16_t& unit : text)
        unit = PathInside::UpcaseTable(unit);
    return text;
}

// What the file system stores for the entries that exist here: the two
// folders with short names, and one whose stored name is given below.
Text g_stored;

bool FakeStoredName(const Text& path, Text* name)
{
    const struct {
        Text path;
        Text name;
    } entries[] = {
        {u"C:\\PROGRA~1", u"Program Files"},
        {u"C:\\Program Files", u"Program Files"},
        {u"C:\\PROGRA~1\\HALDREX", u"Haldrex"},
        {u"C:\\Program Files\\HALDREX", u"Haldrex"},
        {u"C:\\Program Files\\Haldrex", u"Haldrex"},
        {u"C:\\Haldrex", u"Haldrex"},
        {u"C:\\Haldrex\\LIAR~1", g_stored},
    };
    for (const auto& entry : entries) {
        if (Upper(entry.path) == Upper(path)) {
            *name = entry.name;
            return true;
        }
    }
    return false;
}

std::string Expand(const char* path)
{
    return ExpandPathInsidePlaceholder(path, kLong, kShort, kParent, kShortParent);
}

// Each byte one character, as in Windows-1252; letters fold as on NT.
TEST(PathInside, TableOfNamesInASingleByteCodePage)
{
    PathInside::FileSystem fileSystem;
    fileSystem.storedName = &FakeStoredName;
    for (const PathInsideCase& c : kPathInsideCases) {
        const std::string path = Expand(c.path), folder = Expand(c.folder);
        EXPECT_EQ(c.inside, PathInside::Check(Units(path), Units(folder), &fileSystem)) << path << " in " << folder;
    }
}

// Walked by characters of code page 932 as on Windows 9x: only ASCII letters
// fold, and a trail byte is part of its character.
TEST(PathInside, TableOfNamesWalkedByCharactersOfCodePage932)
{
    PathInside::FileSystem fileSystem;
    fileSystem.storedName = &FakeStoredName;
    fileSystem.upcase = &PathInside::UpcaseAscii;
    for (const PathInsideCase& c : kPathInsideCases) {
        const std::string path = Expand(c.path), folder = Expand(c.folder);
        Text pathText, folderText;
        const bool decoded = CodePageText::Decode(path, &CodePageText::IsLeadByte932, &pathText) &&
                             CodePageText::Decode(folder, &CodePageText::IsLeadByte932, &folderText);
        EXPECT_EQ(c.inside932, decoded && PathInside::Check(pathText, folderText, &fileSystem))
            << path << " in " << folder;
    }
}

// Names only UTF-16 can hold, compared with the built-in case rule.
TEST(PathInside, TableOfWideNames)
{
    struct Case {
        const char16_t* path;
        const char16_t* folder;
        bool inside;
    };
    const Case cases[] = {
        // Capitals and small letters of several scripts are one name.
        {u"C:\\\u0425\u0430\u043B\u044C\\x.exe", u"C:\\\u0445\u0410\u041B\u042C", true},
        {u"C:\\\u03B1\u03C9\\x.exe", u"C:\\\u0391\u03A9", true},
        {u"C:\\\u0107\u0142\u017E\u00FF\\x.exe", u"C:\\\u0106\u0141\u017D\u0178", true},
        {u"C:\\\u0451\\x.exe", u"C:\\\u0401", true},
        {u"C:\\\u045F\\x.exe", u"C:\\\u040F", true},
        {u"C:\\\uFF48\uFF41\uFF4C\\x.exe", u"C:\\\uFF28\uFF21\uFF2C", true},
        // Letters that only look alike are not: Cyrillic a against Latin a,
        // full-width against ASCII, dotless i and long s against I and S.
        {u"C:\\H\u0430ldrex\\x.exe", u"C:\\Haldrex", false},
        {u"C:\\\uFF28aldrex\\x.exe", u"C:\\Haldrex", false},
        {u"C:\\\u0131\\x.exe", u"C:\\I", false},
        {u"C:\\\u0131\\x.exe", u"C:\\\u0130", false},
        {u"C:\\\u017F\\x.exe", u"C:\\S", false},
        {u"C:\\\u00DF\\x.exe", u"C:\\SS", false},
        // The division and multiplication signs are no letters.
        {u"C:\\\u00F7\\x.exe", u"C:\\\u00D7", false},
        // A full-width backslash is a character of the name, not a separator.
        {u"C:\\Haldrex\uFF3C..\\x.exe", u"C:\\Haldrex", false},
        {u"C:\\Haldrex\\\uFF3Cx\\x.exe", u"C:\\Haldrex", true},
        // The superscript digits make device names as plain digits do.
        {u"C:\\Haldrex\\COM\u00B9", u"C:\\Haldrex", false},
        {u"C:\\Haldrex\\lpt\u00B2.txt", u"C:\\Haldrex", false},
        {u"C:\\Haldrex\\Com\u00B3 ", u"C:\\Haldrex", false},
        {u"C:\\Haldrex\\COM\u2074", u"C:\\Haldrex", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.inside, PathInside::Check(Text(c.path), Text(c.folder), nullptr))
            << std::u16string(c.path).size() << " units, case " << (&c - cases);
    }
}

// The form to act on is the canonical one with the names the file system stores.
TEST(PathInside, CheckedFormIsCanonicalWithStoredNames)
{
    PathInside::FileSystem fileSystem;
    fileSystem.storedName = &FakeStoredName;
    Text checked = u"untouched";
    ASSERT_TRUE(PathInside::Check(u"c:/progra~1\\.\\haldrex\\sub\\..\\TOLVANE.EXE", u"C:\\Program Files\\Haldrex",
                                  &fileSystem, &checked));
    EXPECT_EQ(u"C:\\Program Files\\Haldrex\\TOLVANE.EXE", checked);

    checked = u"untouched";
    EXPECT_FALSE(PathInside::Check(u"C:\\elsewhere\\x.exe", u"C:\\Program Files\\Haldrex", &fileSystem, &checked));
    EXPECT_EQ(u"untouched", checked);
}

// Every name is looked up once: the path's first names are the folder's, and a
// run of checks that shares its answers looks up the folder's names once only.
std::vector<Text> g_asked;

bool CountingStoredName(const Text& path, Text* name)
{
    g_asked.push_back(path);
    return FakeStoredName(path, name);
}

TEST(PathInside, EachNameIsLookedUpOnce)
{
    PathInside::FileSystem fileSystem;
    fileSystem.storedName = &CountingStoredName;
    g_asked.clear();
    Text checked;
    ASSERT_TRUE(PathInside::Check(u"C:\\PROGRA~1\\HALDREX\\a.dll", u"C:\\PROGRA~1\\HALDREX", &fileSystem, &checked));
    EXPECT_EQ(u"C:\\Program Files\\Haldrex\\a.dll", checked);
    EXPECT_EQ((std::vector<Text>{u"C:\\PROGRA~1", u"C:\\Program Files\\HALDREX", u"C:\\Program Files\\Haldrex\\a.dll"}),
              g_asked);

    PathInside::StoredNames remembered;
    fileSystem.remembered = &remembered;
    g_asked.clear();
    for (const Text& path : {Text(u"C:\\PROGRA~1\\HALDREX\\a.dll"), Text(u"C:\\PROGRA~1\\HALDREX\\b.dll")}) {
        ASSERT_TRUE(PathInside::Check(path, u"C:\\PROGRA~1\\HALDREX", &fileSystem, &checked));
        EXPECT_EQ(u"C:\\Program Files\\Haldrex\\" + path.substr(path.size() - 5), checked);
    }
    EXPECT_EQ((std::vector<Text>{u"C:\\PROGRA~1", u"C:\\Program Files\\HALDREX", u"C:\\Program Files\\Haldrex\\a.dll",
                                 u"C:\\Program Files\\Haldrex\\b.dll"}),
              g_asked);
    // A name not found is remembered as not found, and a refusal stays a refusal.
    EXPECT_FALSE(PathInside::Check(u"C:\\elsewhere\\a.dll", u"C:\\PROGRA~1\\HALDREX", &fileSystem));
    EXPECT_FALSE(PathInside::Check(u"C:\\elsewhere\\a.dll", u"C:\\PROGRA~1\\HALDREX", &fileSystem));
    EXPECT_EQ(1, std::count(g_asked.begin(), g_asked.end(), Text(u"C:\\elsewhere")));
}

// A stored name is no plain name when it would read as another path: the file
// system's answer is checked like the given text.
TEST(PathInside, StoredNamesThatAreNoPlainNamesAreRefused)
{
    PathInside::FileSystem fileSystem;
    fileSystem.storedName = &FakeStoredName;
    const Text refused[] = {u"..", u".", u"a\\..\\..\\b", u"x/y", u"nul", u"x.exe:s", u"x ", u"*", u""};
    for (const Text& stored : refused) {
        g_stored = stored;
        EXPECT_FALSE(PathInside::Check(u"C:\\Haldrex\\LIAR~1\\x.exe", u"C:\\Haldrex", &fileSystem))
            << stored.size() << " units";
    }
    g_stored = u"liar folder";
    Text checked;
    EXPECT_TRUE(PathInside::Check(u"C:\\Haldrex\\LIAR~1\\x.exe", u"C:\\Haldrex", &fileSystem, &checked));
    EXPECT_EQ(u"C:\\Haldrex\\liar folder\\x.exe", checked);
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
    // Bytes above 0x7F are characters of the code page, folded as such.
    EXPECT_TRUE(PathInside::CheckAny("C:\\\xE9t\xE9\\x.exe", {"C:\\\xC9T\xC9"}, nullptr));
}

// The compare follows the file system's case rule when it names one: with
// ASCII letters alone, y with acute and its capital are two names.
TEST(PathInside, TheFileSystemsCaseRuleDecides)
{
    PathInside::FileSystem asciiOnly;
    asciiOnly.upcase = &PathInside::UpcaseAscii;
    EXPECT_TRUE(PathInside::Check(u"C:\\\u00FD\\x.exe", u"C:\\\u00DD", nullptr));
    EXPECT_FALSE(PathInside::Check(u"C:\\\u00FD\\x.exe", u"C:\\\u00DD", &asciiOnly));
    EXPECT_TRUE(PathInside::Check(u"c:\\haldrex\\x.exe", u"C:\\HALDREX", &asciiOnly));
}

TEST(CodePageText, DoubleByteCharactersStayWhole)
{
    struct Case {
        const char* bytes;
        bool valid;
        const char16_t* characters;
    };
    const Case cases[] = {
        {"a\\b", true, u"a\\b"},
        {"\x95\x5C\\", true, u"\x955C\\"},
        {"\x83\x41" "A", true, u"\x8341" "A"},
        {"\xB9\xE0\x40", true, u"\x00B9\xE040"},
        {"\xFF\xFD", true, u"\x00FF\x00FD"},
        {"x\x83", false, nullptr},
        {"\x81", false, nullptr},
    };
    for (const Case& c : cases) {
        Text characters = u"untouched";
        EXPECT_EQ(c.valid, CodePageText::Decode(c.bytes, &CodePageText::IsLeadByte932, &characters)) << c.bytes;
        if (c.valid) {
            EXPECT_EQ(Text(c.characters), characters) << c.bytes;
            EXPECT_EQ(std::string(c.bytes), CodePageText::Encode(characters)) << c.bytes;
        }
    }
    Text characters;
    EXPECT_FALSE(CodePageText::Decode(std::string("a\0b", 3), nullptr, &characters));
    // A NUL is no trail byte, and no byte below 0x80 leads, whatever the code page says.
    EXPECT_FALSE(CodePageText::Decode(std::string("\x83\0", 2), &CodePageText::IsLeadByte932, &characters));
    EXPECT_FALSE(CodePageText::Decode("ab", [](unsigned char) { return true; }, &characters));
    ASSERT_TRUE(CodePageText::Decode("\x95\x5C", nullptr, &characters));
    EXPECT_EQ(u"\x0095\\", characters);
}

// The lead bytes of code page 932 at the edges of their two ranges.
TEST(CodePageText, LeadBytesOfCodePage932)
{
    const struct {
        unsigned char byte;
        bool lead;
    } cases[] = {{0x7F, false}, {0x80, false}, {0x81, true}, {0x9F, true}, {0xA0, false},
                 {0xDF, false}, {0xE0, true}, {0xFC, true}, {0xFD, false}, {0xFF, false}};
    for (const auto& c : cases)
        EXPECT_EQ(c.lead, CodePageText::IsLeadByte932(c.byte)) << int(c.byte);
}

}  // namespace

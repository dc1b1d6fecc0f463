// Reading, writing and saving INI files held in memory by ProfileFile.
#include "ProfileFile.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#else
#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "ScratchFolder.h"

namespace {

// Lines are joined with CR LF, as the files are stored on disk.
std::string Crlf(std::initializer_list<const char*> lines, bool lastLineEnd = true)
{
    std::string text;
    size_t i = 0;
    for (const char* line : lines) {
        text += line;
        // The counter rises before the comparison, so it equals lines.size() at the last line and
        // nowhere else. With lastLineEnd false, {"[A]", "k=v"} gives "[A]\r\nk=v"; with true it
        // ends in a further CR LF.
        if (++i < lines.size() || lastLineEnd) text += "\r\n";
    }
    return text;
}

// Gives each test its own scratch folder with one settings.ini in it. A test puts raw bytes on
// disk, loads them, works on the profile in memory, saves, and compares the bytes on disk again,
// so that a wrong byte anywhere in the file shows.
class ProfileFileTest : public ::testing::Test {
protected:
    // Overwrites settings.ini before loading it, so a second call within one test starts from the
    // new bytes alone. The result may be null, and tests that go on to use it mostly assert it
    // first.
    ProfilePtr LoadBytes(const std::string& bytes)
    {
        ScratchFolder::WriteBytes(path_, bytes);
        return ProfilePtr(ProfileFile::Load(path_.c_str()));
    }
    // Reads the file on disk, not the profile: a SetValue shows up here once Save has succeeded
    // and not before.
    std::string Saved() const { return ScratchFolder::ReadBytes(path_); }

    // Must be declared before path_, whose initializer calls folder_.File(): members are
    // initialized in the order of their declaration.
    ScratchFolder folder_;
    std::string path_ = folder_.File("settings.ini");
};

// The base text for the reading tests. Chain goes to Other:Next, on to Settings:Ref, and ends at
// Other:Target, whose value is "from other". Loop1 goes to Settings:Loop2, Other:Loop3 and back to
// Loop1. The later "[settings]" differs from the first header in case alone, so that "second" can
// prove which of the two sections is searched. Changing a line here changes what several tests
// expect.
const std::string kSettings = Crlf({
    "; settings of the console",
    "[Settings]",
    "AutoMin = 1",
    "  First Time=  7  ",
    "Name = \"Haldrex  Suite\"",
    "Plain = Haldrex  Suite",
    "Open = \"half open",
    "Close = closed\"",
    "a=",
    "ab=",
    "#hash = 5",
    "=lead = 7",
    "LoneQuote = \"",
    "  ;comment = 9",
    "Dup = first",
    "Dup = second",
    "Word = abc",
    "Hex = 1f",
    "Ratio = 2.5",
    "Ref = %Other:Target",
    "Bad = %:",
    "Loop1 = %Settings:Loop2",
    "Loop2 = %Other:Loop3",
    "Self = %Settings:Self",
    "Missing = %Other:Nothing",
    "Chain = %Other:Next",
    "Quoted = \"%Other:Target\"",
    "[ Spaced Name ]",
    "inside = 1",
    "[settings]",
    "second = 2",
    "[Other]",
    "Target = \"from other\"",
    "Next = %Settings:Ref",
    "Loop3 = %Settings:Loop1",
});

// One read and its outcome, shared by the tests that ask for text with "%s" and compare the whole
// answer.
struct StringRead {
    const char* section;
    const char* key;
    // 1 when the entry is found, -1 when the section does not exist, -2 when the section exists
    // but the key is not found or its reference leads nowhere.
    int result;
    const char* text;   // expected buffer, or nullptr when it stays as it was
};

TEST_F(ProfileFileTest, StringReadsFollowTheLineRules)
{
    // The two failure codes are kept apart on purpose: "SpacedName" gives -1, because a header
    // keeps its blanks and no such section exists, while "First Time" gives -2, because blanks are
    // taken out of the key in the file but not out of the key asked for.
    const StringRead cases[] = {
        {"Settings", "AutoMin", 1, "1"},
        {"SETTINGS", "automin", 1, "1"},                // names ignore case
        {"Settings", "FirstTime", 1, "7"},              // blanks in keys vanish
        {"Settings", "First Time", -2, nullptr},
        {"Settings", "Name", 1, "Haldrex  Suite"},      // quotes keep blanks
        {"Settings", "Plain", 1, "HaldrexSuite"},
        {"Settings", "Open", 1, "half open"},           // unclosed quote: opening one dropped
        {"Settings", "Close", 1, "closed\""},           // only a closing quote: kept
        {"Settings", "LoneQuote", 1, ""},               // the quote opens and nothing follows
        {"Settings", "a", -2, nullptr},                 // "a=" is no key line
        {"Settings", "ab", 1, ""},                      // empty value
        {"Settings", "#hash", 1, "5"},                  // '#' starts no comment
        {"Settings", "=lead", 1, "7"},                  // the "=" that counts stands second or later
        {"Settings", "", -2, nullptr},
        {"Settings", ";comment", -2, nullptr},
        {"Settings", "Dup", 1, "first"},
        {"Settings", "Ref", 1, "from other"},
        {"Settings", "Chain", 1, "from other"},         // two references in a row
        {"Settings", "Quoted", 1, "%Other:Target"},     // quoted: not a reference
        {"Settings", "Bad", -2, nullptr},
        {"Settings", "Loop1", -2, nullptr},             // cycle through another section
        {"Settings", "Self", -2, nullptr},
        {"Settings", "Missing", -2, nullptr},
        {"Settings", "second", -2, nullptr},            // only the first [Settings] counts
        {"Settings", "inside", -2, nullptr},            // range ends at the next header
        {" Spaced Name ", "inside", 1, "1"},
        {"SpacedName", "inside", -1, nullptr},
        {"Nowhere", "AutoMin", -1, nullptr},
    };
    ProfilePtr profile = LoadBytes(kSettings);
    ASSERT_TRUE(profile);
    for (const StringRead& c : cases) {
        SCOPED_TRACE(std::string(c.section) + "/" + c.key);
        char buffer[64];
        // The fill comes first and the word is laid over it, so a write behind the word's end is
        // as visible as one inside it.
        std::memset(buffer, '#', sizeof buffer);
        std::strcpy(buffer, "untouched");
        EXPECT_EQ(c.result, ProfileFile::GetValue(profile.get(), c.section, c.key, buffer,
                                                  sizeof buffer, "%s"));
        // Only the value and its terminator are written.
        char expected[sizeof buffer];
        std::memset(expected, '#', sizeof expected);
        std::strcpy(expected, "untouched");
        // The expected image changes just where the value lands. For "1" it becomes '1', a NUL,
        // then "touched" and its NUL left over from "untouched", then 54 '#'.
        if (c.text) std::strcpy(expected, c.text);
        // Both strings are built with an explicit length, so all 64 bytes are compared; building
        // them from the pointer alone would stop at the first NUL.
        EXPECT_EQ(std::string(expected, sizeof expected), std::string(buffer, sizeof buffer));
    }
}

TEST_F(ProfileFileTest, ReferenceIsPlainTextWhenNotFollowed)
{
    ProfilePtr profile = LoadBytes(kSettings);
    char buffer[64] = "";
    // The final argument false switches the following of references off, and the raw text after
    // the "=" comes back with its percent sign.
    EXPECT_EQ(1, ProfileFile::GetValue(profile.get(), "Settings", "Ref", buffer, sizeof buffer,
                                       "%s", false));
    EXPECT_STREQ("%Other:Target", buffer);
    // Self refers to itself and gives -2 when references are followed. Here it is ordinary text,
    // so the same key must succeed.
    EXPECT_EQ(1, ProfileFile::GetValue(profile.get(), "Settings", "Self", buffer, sizeof buffer,
                                       "%s", false));
}

TEST_F(ProfileFileTest, NumberReadsUseScanfAndKeepTheDefaultOnFailure)
{
    ProfilePtr profile = LoadBytes(kSettings);
    // The values chosen need no reference and no blank handling beyond what the string test
    // covers; what varies is whether the scan conversion finds a number at the start.
    struct {
        const char* key;
        const char* format;
        int expected;
    } cases[] = {
        {"AutoMin", "%d", 1},
        {"FirstTime", "%d", 7},
        {"Hex", "%x", 0x1f},
        {"Word", "%d", -99},    // a word: still 1, the default stays
        {"ab", "%d", -99},      // empty value
        {"Name", "%d", -99},    // quoted
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        int value = -99;
        // The result tells that the entry was found, not that it converted. Word holds "abc": "%d"
        // converts nothing, the call still gives 1, and value keeps the -99 set just above. A
        // caller that needs to notice a bad number has to choose a default it can recognize.
        EXPECT_EQ(1, ProfileFile::GetValue(profile.get(), "Settings", c.key, &value, sizeof value,
                                           c.format));
        EXPECT_EQ(c.expected, value);
    }
    float ratio = 0;
    EXPECT_EQ(1, ProfileFile::GetValue(profile.get(), "Settings", "Ratio", &ratio, sizeof ratio,
                                       "%f"));
    EXPECT_FLOAT_EQ(2.5f, ratio);
    char letters[3] = {'-', '-', '-'};
    // "%2c" stores two characters and no terminator, so the stated size of 2 is enough. From "abc"
    // come 'a' and 'b', and the third element must still be '-'.
    EXPECT_EQ(1, ProfileFile::GetValue(profile.get(), "Settings", "Word", letters, 2, "%2c"));
    EXPECT_EQ(std::string("ab-"), std::string(letters, 3));
}

// "%d" has a quicker road than sscanf for short decimals; both roads must give
// what sscanf gives, on each side of the nine-digit bound.
TEST_F(ProfileFileTest, DecimalReadsGiveWhatScanfGives)
{
    // A number that none of the convertible texts below stands for, so an untouched variable
    // cannot be taken for a successful read.
    const int kDefault = -99;
    struct {
        const char* text;
        int expected;  // unused where the platform's sscanf decides an overflow
        // Set for the texts whose number is beyond the range of int. For these the C standard does
        // not define what sscanf stores, so no fixed number can be expected.
        bool overflow;
    } cases[] = {
        {"0", 0, false},
        {"-0", 0, false},
        {"+8", 8, false},
        {"-7", -7, false},
        {"007", 7, false},
        {"123456789", 123456789, false},
        {"-987654321", -987654321, false},
        {"1234567890", 1234567890, false},
        {"2147483647", 2147483647, false},
        {"-2147483648", -2147483647 - 1, false},
        {"0000000000042", 42, false},
        {"12abc", 12, false},
        {"3;4", 3, false},
        {"0x1f", 0, false},
        {"-", kDefault, false},
        {"+", kDefault, false},
        {"+-1", kDefault, false},
        {"--1", kDefault, false},
        {"abc", kDefault, false},
        {"\"5\"", kDefault, false},
        {"[5", kDefault, false},
        {"99999999999999999999", 0, true},
        {"-99999999999999999999", 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // The temporary string behind c_str() lives until the end of the whole expression. That is
        // long enough, as Crlf copies the characters into its own result.
        ProfilePtr profile = LoadBytes(Crlf({"[S]", (std::string("K=") + c.text).c_str()}));
        int value = kDefault;
        // Texts such as "-" or "abc" give 1 as well: the key exists, and the failed conversion
        // shows in value alone.
        EXPECT_EQ(1, ProfileFile::GetValue(profile.get(), "S", "K", &value, sizeof value, "%d"));
        int expected = c.expected;
        if (c.overflow) {
            // Starting from the default also covers an sscanf that stores nothing on overflow.
            // Whatever the platform does with the twenty digits is then what the profile must do
            // too.
            expected = kDefault;
            std::sscanf(c.text, "%d", &expected);
        }
        EXPECT_EQ(expected, value);
    }
}

TEST_F(ProfileFileTest, BufferCapacityIsNeverExceeded)
{
    // Longer than any size passed below, yet short enough with its key to stay one line of the
    // reader, which splits at 1023 characters.
    const std::string longValue(1000, 'v');
    ProfilePtr profile = LoadBytes(Crlf({"[S]", ("Long=" + longValue).c_str(), "N=12"}));
    ASSERT_TRUE(profile);

    char buffer[300];
    std::memset(buffer, '#', sizeof buffer);
    // The call is told 260 of the 300 bytes. The text is cut to 259 characters with the terminator
    // at index 259, and the call still counts as a success: text is shortened where a number that
    // lacks room is refused.
    EXPECT_EQ(1, ProfileFile::GetValue(profile.get(), "S", "Long", buffer, 260, "%s"));
    EXPECT_EQ(std::string(259, 'v'), buffer);
    // The first byte beyond the stated size keeps the fill.
    EXPECT_EQ('#', buffer[260]);

    char one = '#';
    // With room for one byte the terminator takes it: an empty text, still reported as found. With
    // no room at all, in the next read, not even a terminator can be written, so that one is
    // refused.
    EXPECT_EQ(1, ProfileFile::GetValue(profile.get(), "S", "Long", &one, 1, "%s"));
    EXPECT_EQ('\0', one);
    one = '#';
    EXPECT_EQ(-2, ProfileFile::GetValue(profile.get(), "S", "Long", &one, 0, "%s"));
    EXPECT_EQ('#', one);

    // Formats that would write more than the buffer holds, or more or other
    // than one value, are refused before anything is written.
    const struct {
        const char* format;
        // The size the reader is told, not the real one, which is 300 throughout. The entries with
        // 64 have room to spare, so their refusal comes from the format; the first four are
        // refused for the size, such as "%3c" with 2 bytes.
        size_t size;
    } refused[] = {
        {"%d", sizeof(int) - 1}, {"%lld", 4}, {"%lf", 4}, {"%3c", 2}, {"%n", 64},
        {"%[0-9]", 64}, {"%*d", 64}, {"%d%d", 64}, {"x%d", 64}, {"%d ", 64},
        {"%Lf", 64}, {"%p", 64}, {"", 64},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.format);
        std::memset(buffer, '#', sizeof buffer);
        EXPECT_EQ(-2, ProfileFile::GetValue(profile.get(), "S", "N", buffer, c.size, c.format));
        // The whole array is compared, not just the stated size, so a stray write beyond c.size
        // would be seen as well.
        EXPECT_EQ(std::string(sizeof buffer, '#'), std::string(buffer, sizeof buffer));
    }
    // The counterpart to the refusals: a destination of exactly the converted size is accepted,
    // here a short for "%hd" and below it a long long for "%lld".
    short small = 0;
    EXPECT_EQ(1, ProfileFile::GetValue(profile.get(), "S", "N", &small, sizeof small, "%hd"));
    EXPECT_EQ(12, small);
    long long wide = 0;
    EXPECT_EQ(1, ProfileFile::GetValue(profile.get(), "S", "N", &wide, sizeof wide, "%lld"));
    EXPECT_EQ(12, wide);
}

// The rarer conversions: "%S" reads like "%s", "%F" like "%f", and a "%hd"
// into a wider buffer stores its short alone. Exactly the converted bytes are
// written; the rest of the buffer stays as it was.
TEST_F(ProfileFileTest, RareConversionsWriteExactlyTheirBytes)
{
    ProfilePtr profile = LoadBytes(Crlf({"[S]", "Text = \"two  words\"", "Ratio = 2.5", "N = 12",
                                         "Big = 70000", "Neg = -2"}));
    ASSERT_TRUE(profile);
    const struct {
        const char* key;
        const char* format;
        // Built with explicit lengths, since several of them contain NUL bytes. "two  words" is
        // ten characters, and the eleventh byte is the terminator that must be written with it.
        std::string bytes;   // the start of the buffer afterwards; '#' from there on
    } cases[] = {
        {"Text", "%S", std::string("two  words\0", 11)},
        {"Ratio", "%F", std::string("\x00\x00\x20\x40", 4)},   // 2.5f, little-endian
        {"N", "%hd", std::string("\x0c\x00", 2)},
        {"N", "%hhd", std::string("\x0c", 1)},
        {"Neg", "%hd", std::string("\xfe\xff", 2)},
        {"Big", "%hd", std::string("\x70\x11", 2)},             // 70000 kept to 16 bits: 4464
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + c.format);
        char buffer[16];
        std::memset(buffer, '#', sizeof buffer);
        EXPECT_EQ(1, ProfileFile::GetValue(profile.get(), "S", c.key, buffer, sizeof buffer, c.format));
        // Expected is the converted bytes followed by '#' up to 16. For "%hd" with 12 that is 0c
        // 00 and fourteen '#', although an int would have fitted. 70000 is 0x11170; its low 16
        // bits are 0x1170, stored low byte first as 70 11.
        EXPECT_EQ(c.bytes + std::string(sizeof buffer - c.bytes.size(), '#'),
                  std::string(buffer, sizeof buffer));
    }
}

// Only ASCII letters fold, every one of them, both ways; the characters next
// to the letters in the code table do not.
TEST_F(ProfileFileTest, NamesIgnoreTheCaseOfEveryLetter)
{
    // '@' and '[' stand directly before 'A' and after 'Z', '`' and '{' directly before 'a' and
    // after 'z'. '@' differs from '`', and '[' from '{', by 0x20, just as 'A' does from 'a'. A
    // comparison that simply ignored that bit would take "k`" for "K@", and the lookups below
    // would find entries they must miss.
    ProfilePtr profile = LoadBytes(Crlf({"[ABCDEFGHIJKLMNOPQRSTUVWXYZ]", "abcdefghijklmnopqrstuvwxyz = upper section",
                                         "[abcdefghijklmnopqrstuvwxyz@]", "ABCDEFGHIJKLMNOPQRSTUVWXYZ = lower section",
                                         "K@ = at", "K[=bracket"}));
    ASSERT_TRUE(profile);
    const StringRead cases[] = {
        {"abcdefghijklmnopqrstuvwxyz", "ABCDEFGHIJKLMNOPQRSTUVWXYZ", 1, "uppersection"},
        {"AbCdEfGhIjKlMnOpQrStUvWxYz", "aBcDeFgHiJkLmNoPqRsTuVwXyZ", 1, "uppersection"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZ@", "abcdefghijklmnopqrstuvwxyz", 1, "lowersection"},
        {"abcdefghijklmnopqrstuvwxyz`", "abcdefghijklmnopqrstuvwxyz", -1, nullptr},
        {"abcdefghijklmnopqrstuvwxyz@", "k`", -2, nullptr},
        {"abcdefghijklmnopqrstuvwxyz@", "k{", -2, nullptr},
        {"abcdefghijklmnopqrstuvwxyz@", "k@", 1, "at"},
        {"abcdefghijklmnopqrstuvwxyz@", "K[", 1, "bracket"},
    };
    for (const StringRead& c : cases) {
        SCOPED_TRACE(std::string(c.section) + "/" + c.key);
        char buffer[64] = "untouched";
        EXPECT_EQ(c.result, ProfileFile::GetValue(profile.get(), c.section, c.key, buffer,
                                                  sizeof buffer, "%s"));
        // A failed lookup must leave the buffer alone, so the word placed there before the call is
        // the expected text when c.text is null.
        EXPECT_STREQ(c.text ? c.text : "untouched", buffer);
    }
    // Writes find their line the same way.
    ASSERT_EQ(1, ProfileFile::SetValue(profile.get(), "AbCdEfGhIjKlMnOpQrStUvWxYz", "abcdefghijklmnopqrstuvwxyz",
                                       "x", "%s"));
    // The section was asked for in mixed case, but its header keeps the capitals it has in the
    // file; the key line alone is rewritten. The second section holds the same letters plus "@"
    // and must not be touched.
    EXPECT_EQ(0, ProfileFile::Save(profile.get()));
    EXPECT_EQ(Crlf({"[ABCDEFGHIJKLMNOPQRSTUVWXYZ]", "abcdefghijklmnopqrstuvwxyz\t= x",
                    "[abcdefghijklmnopqrstuvwxyz@]", "ABCDEFGHIJKLMNOPQRSTUVWXYZ = lower section",
                    "K@ = at", "K[=bracket"}),
              Saved());
}

// A line ends for the reader at a NUL byte: what follows it is not part of the
// line's value, key or header.
TEST_F(ProfileFileTest, ANulByteEndsTheLineForTheReader)
{
    const char bytes[] = "[S]\r\nValue = ab\0cd\r\nKe\0y = 1\r\nNumber = 4\0 5\r\n";
    // The explicit length keeps the embedded NULs, which a plain conversion from the array would
    // stop at. The 1 taken off is the terminator the compiler adds to the literal.
    ProfilePtr profile = LoadBytes(std::string(bytes, sizeof bytes - 1));
    ASSERT_TRUE(profile);
    char buffer[8];
    std::memset(buffer, '#', sizeof buffer);
    EXPECT_EQ(1, ProfileFile::GetValue(profile.get(), "S", "Value", buffer, sizeof buffer, "%s"));
    // Two characters, the terminator, then five untouched fill bytes: "cd" behind the NUL has not
    // been copied.
    EXPECT_EQ(std::string("ab\0#####", 8), std::string(buffer, sizeof buffer));
    // "Ke", NUL, "y = 1" ends for the reader before its "=", so it is no key line at all. Neither
    // the joined name "Key" nor the cut name "Ke" may be found.
    EXPECT_EQ(-2, ProfileFile::GetValue(profile.get(), "S", "Key", buffer, sizeof buffer, "%s"));
    EXPECT_EQ(-2, ProfileFile::GetValue(profile.get(), "S", "Ke", buffer, sizeof buffer, "%s"));
    int number = 0;
    EXPECT_EQ(1, ProfileFile::GetValue(profile.get(), "S", "Number", &number, sizeof number, "%d"));
    EXPECT_EQ(4, number);
}

// A save cut off between its renames leaves the old file set aside and the
// name free; the reader finds the settings, not a missing file.
TEST_F(ProfileFileTest, TheCopyACutSaveSetAsideIsReadUnderItsName)
{
    // settings.ini itself is not written here: the copy set aside is the one file in the folder.
    ScratchFolder::WriteBytes(folder_.File("settings.ini.0000002a00000002.hxold"), Crlf({"[S]", "Country=Italy"}));
    ProfilePtr profile(ProfileFile::Load(path_.c_str()));
    ASSERT_TRUE(profile);
    char country[16] = "";
    EXPECT_EQ(1, ProfileFile::GetValue(profile.get(), "S", "Country", country, sizeof country, "%s"));
    EXPECT_STREQ("Italy", country);
    // Loading has given the copy its proper name back. Were it merely read where it lay, the
    // folder would still show the long name.
    EXPECT_EQ(std::vector<std::string>{"settings.ini"}, folder_.Names());
}

TEST_F(ProfileFileTest, WhatIsNoReadableFileGivesNoProfile)
{
    // The result is wrapped in a ProfilePtr so that a profile returned against expectation is
    // owned and released, not leaked.
    EXPECT_FALSE(ProfilePtr(ProfileFile::Load(folder_.Path().c_str())));   // a folder
    EXPECT_FALSE(ProfilePtr(ProfileFile::Load("")));
    EXPECT_FALSE(ProfilePtr(ProfileFile::Load(nullptr)));
}

#ifndef _WIN32
// The stored path holds 519 characters. Windows paths stop at 260, so the
// edge itself can only be reached where longer paths exist.
TEST_F(ProfileFileTest, PathsOfUpTo519CharactersLoad)
{
    // Nested folders, as no single name may be that long.
    std::string folder = folder_.Path();
    std::vector<std::string> made;
    // Each round adds a slash and 100 letters and stops at 400 or more. A start of 30 characters
    // grows to 434, which leaves 84 and 85 characters for the two file names below, well within
    // the usual limit of 255 for one name.
    while (folder.size() < 400) {
        folder += "/" + std::string(100, 'd');
        ASSERT_EQ(0, mkdir(folder.c_str(), 0755));
        // Recorded from the outside in, because the clean-up at the end has to go the other way.
        made.push_back(folder);
    }
    const std::string prefix = folder + "/";
    for (const size_t length : {519u, 520u}) {
        SCOPED_TRACE(length);
        // The file name fills whatever the folders left, so the whole path has exactly the wanted
        // length wherever the scratch folder lies.
        const std::string path = prefix + std::string(length - prefix.size(), 'f');
        ASSERT_EQ(length, path.size());
        ScratchFolder::WriteBytes(path, Crlf({"[S]", "k=1"}));
        ProfilePtr profile(ProfileFile::Load(path.c_str()));
        // 519 must load and 520 must not. Both files exist and can be read, so the length is the
        // sole difference between them.
        EXPECT_EQ(length == 519, static_cast<bool>(profile));
        std::remove(path.c_str());
    }
    // Innermost first: rmdir removes empty folders only, and each folder holds the next. The files
    // were removed within the loop above for the same reason.
    for (auto it = made.rbegin(); it != made.rend(); ++it) rmdir(it->c_str());
}
#endif

TEST_F(ProfileFileTest, PhysicalLinesLongerThan1023AreReadAsPieces)
{
    // The first piece holds the key and 1018 characters of its value; the
    // second piece of the same physical line is read as a key line of its own.
    const std::string line = "Long=" + std::string(1018, 'x') + "Hidden=1";
    // "Long=" has 5 characters, and 5 + 1018 = 1023 fills the first piece exactly. The second
    // piece therefore starts at the "H" of "Hidden=1".
    ProfilePtr profile = LoadBytes(Crlf({"[S]", line.c_str()}));
    ASSERT_TRUE(profile);
    char buffer[1024];
    EXPECT_EQ(1, ProfileFile::GetValue(profile.get(), "S", "Long", buffer, sizeof buffer, "%s"));
    // The value ends with the piece: none of "Hidden=1" may be appended to it, although no line
    // end stands between them on disk.
    EXPECT_EQ(std::string(1018, 'x'), buffer);
    EXPECT_EQ(1, ProfileFile::GetValue(profile.get(), "S", "Hidden", buffer, sizeof buffer, "%s"));
    EXPECT_STREQ("1", buffer);
}

TEST_F(ProfileFileTest, EveryOperationAcceptsAMissingProfile)
{
    // A missing file gives a null profile. Callers may go on without checking, as every operation
    // below answers null with a failure code or, in the case of Release, with nothing.
    ProfilePtr missing(ProfileFile::Load(folder_.File("absent.ini").c_str()));
    EXPECT_FALSE(missing);
    EXPECT_FALSE(ScratchFolder::Exists(folder_.File("absent.ini")));   // not created
    char buffer[8] = "";
    int value = 1;
    EXPECT_EQ(-1, ProfileFile::GetValue(nullptr, "S", "K", buffer, sizeof buffer, "%s"));
    EXPECT_EQ(-1, ProfileFile::SetValue(nullptr, "S", "K", &value, "%d"));
    EXPECT_EQ(-1, ProfileFile::Save(nullptr));
    ProfileFile::Release(nullptr);
}

// Files that must come back byte for byte when loaded and saved untouched.
TEST_F(ProfileFileTest, UntouchedFilesRoundTripByteForByte)
{
    const struct {
        const char* name;
        // The long lines are picked around the piece length of 1023. "k=" with 3000 letters splits
        // into 1023, 1023 and 956; "m=" with 2044 is 2046, exactly two full pieces; and 1023 and
        // 1022 letters stand on the edge and just below it. A line end slipped in between pieces,
        // or one lost after a full piece, would change the bytes.
        std::string bytes;
    } files[] = {
        {"comments, tabs and odd spacing",
         Crlf({";; Haldrex console", "[Settings]", "\tAutoMin\t=\t1  ", "  ; Plugin0001 = old.dll",
               "Plugin0001=  tethra plug.dll ", "", "   ", "[ Lang Support ]",
               "IDS_OK = \"  OK  \"", "IDS_X=\"half", "=starts with equals", "# not a comment"})},
        {"no line end at the end", Crlf({"[A]", "k=v"}, false)},
        {"long lines", Crlf({"[A]", ("k=" + std::string(3000, 'q')).c_str(),
                             std::string(1023, 'z').c_str(), std::string(1022, 'y').c_str(),
                             ("m=" + std::string(2044, 'w')).c_str()})},
        {"line of exactly 1023 characters at the end", std::string(1023, 'e')},
        {"lone carriage returns", "[A]\rk=1\r\r\nj=2\r\r\r\n\r"},
        {"bytes above 127 and control characters", "[\x8a\x9f]\r\n\x95\\=\x1a\x01\r\n\xff"},
        {"empty file", ""},
        {"only line ends", "\r\n\r\n\r\n"},
    };
    for (const auto& file : files) {
        SCOPED_TRACE(file.name);
        ProfilePtr profile = LoadBytes(file.bytes);
        ASSERT_TRUE(profile);
        // Nothing was changed in memory, so whatever the reader ignores (comments, odd blanks,
        // carriage returns in the middle of a line) has to be kept alongside what it understands.
        EXPECT_EQ(0, ProfileFile::Save(profile.get()));
        EXPECT_EQ(file.bytes, Saved());
    }
}

TEST_F(ProfileFileTest, SaveWritesCrLfLineEnds)
{
    // Mixed input: bare LF line ends, an empty line, and a last line without any. The first kind
    // is turned into CR LF, while the last line must not gain an end it did not have.
    ProfilePtr profile = LoadBytes("[A]\nk=1\n\nj = 2");
    ASSERT_TRUE(profile);
    EXPECT_EQ(0, ProfileFile::Save(profile.get()));
    EXPECT_EQ("[A]\r\nk=1\r\n\r\nj = 2", Saved());
    EXPECT_EQ(std::vector<std::string>{"settings.ini"}, folder_.Names());
}

// One write with the whole file before and after it. Comparing complete files proves both the
// changed line and that its neighbours stayed the same.
struct Write {
    const char* name;
    std::string before;
    const char* section;
    const char* key;
    const char* format;
    // Points at a value whose type the format decides: an int for "%d", a float for "%.2f", one
    // char for "%c", and for "%s" the text itself, not a pointer to a pointer. A mismatch here
    // would not be caught by the compiler.
    const void* value;
    std::string after;
};

// These are named constants because SetValue takes the address of a value; a literal has none to
// give.
const int kZero = 0;
const int kNegative = -42;
// A float rather than a double, as the write takes it. 2.5 is exact in binary, so "%.2f" gives
// "2.50" without any rounding.
const float kHalf = 2.5f;
const char kLetter = 'Q';

TEST_F(ProfileFileTest, WritesChangeOnlyTheirLine)
{
    // The odd spacing and the text after the 1 are there to show what a rewrite does: the written
    // line gets the form key, tab, "= ", value, and loses everything else, while lines not written
    // keep their spacing.
    const std::string base = Crlf({"; keep me", "[Settings]", "  AutoMin =  1  ; not a comment",
                                   "\tName = x", "[Other]", "Target = t"});
    // A rewritten line takes the caller's spelling of the key, here AUTOMIN for AutoMin, whereas
    // an existing header keeps its own. Among equal keys in one section a write goes to the last,
    // although a read takes the first; among equal sections the first is used for both. A new
    // section is set off by a blank line when the file ends in a line end, and follows without one
    // when it does not.
    const Write cases[] = {
        {"existing line is rewritten in place", base, "settings", "AUTOMIN", "%d", &kZero,
         Crlf({"; keep me", "[Settings]", "AUTOMIN\t= 0", "\tName = x", "[Other]", "Target = t"})},
        {"new key goes directly under the header", base, "Other", "Fresh", "%d", &kNegative,
         Crlf({"; keep me", "[Settings]", "  AutoMin =  1  ; not a comment", "\tName = x",
               "[Other]", "Fresh\t= -42", "Target = t"})},
        {"string with a blank is quoted", base, "Settings", "Name", "%s", "two words",
         Crlf({"; keep me", "[Settings]", "  AutoMin =  1  ; not a comment",
               "Name\t= \"two words\"", "[Other]", "Target = t"})},
        {"string with a tab is quoted", base, "Settings", "Name", "%s", "a\tb",
         Crlf({"; keep me", "[Settings]", "  AutoMin =  1  ; not a comment", "Name\t= \"a\tb\"",
               "[Other]", "Target = t"})},
        {"empty string", base, "Settings", "Name", "%s", "",
         Crlf({"; keep me", "[Settings]", "  AutoMin =  1  ; not a comment", "Name\t= ",
               "[Other]", "Target = t"})},
        {"missing section after a final line end: blank line, header, key", base, "New", "Key",
         "%s", "v", base + Crlf({"", "[New]", "Key\t= v"})},
        {"missing section without a final line end", "[A]\r\nk=1", "New", "Key", "%d", &kZero,
         Crlf({"[A]", "k=1", "[New]", "Key\t= 0"})},
        {"file without any section", "; only a comment\r\n", "New", "Key", "%d", &kZero,
         Crlf({"; only a comment", "", "[New]", "Key\t= 0"})},
        {"last of two equal keys is rewritten", Crlf({"[S]", "Dup=1", "Dup=2", "Other=3"}), "S",
         "Dup", "%d", &kZero, Crlf({"[S]", "Dup=1", "Dup\t= 0", "Other=3"})},
        {"only the first of two equal sections is written", Crlf({"[S]", "a=1", "[s]", "b=2"}),
         "S", "b", "%d", &kZero, Crlf({"[S]", "b\t= 0", "a=1", "[s]", "b=2"})},
        {"write through a reference changes the other key",
         Crlf({"[S]", "Ref = %T:Target", "[T]", "Target = old"}), "S", "Ref", "%d", &kZero,
         Crlf({"[S]", "Ref = %T:Target", "[T]", "Target\t= 0"})},
        {"reference to a missing section creates it",
         Crlf({"[S]", "Ref = %T:Target"}), "S", "Ref", "%d", &kZero,
         Crlf({"[S]", "Ref = %T:Target", "", "[T]", "Target\t= 0"})},
        {"float is written as a double", Crlf({"[S]"}), "S", "F", "%.2f", &kHalf,
         Crlf({"[S]", "F\t= 2.50"})},
        {"character", Crlf({"[S]"}), "S", "C", "%c", &kLetter, Crlf({"[S]", "C\t= Q"})},
        {"integer with width", Crlf({"[S]"}), "S", "N", "%05d", &kNegative,
         Crlf({"[S]", "N\t= -0042"})},
    };
    for (const Write& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh profile for each case, so one write cannot influence the next.
        ProfilePtr profile = LoadBytes(c.before);
        ASSERT_TRUE(profile);
        EXPECT_EQ(1, ProfileFile::SetValue(profile.get(), c.section, c.key, c.value, c.format));
        // Save gives 0 for success, unlike GetValue and SetValue, which give 1.
        EXPECT_EQ(0, ProfileFile::Save(profile.get()));
        EXPECT_EQ(c.after, Saved());
    }
}

// Reads between writes: every write moves lines that earlier reads have seen.
TEST_F(ProfileFileTest, ReadsAfterWritesFindEveryEntryInMemory)
{
    // b2 refers to C:c1, so one write below has to show under two names.
    ProfilePtr profile = LoadBytes(Crlf({"[A]", "a1=1", "a2=2", "[B]", "b1=3", "b2=%C:c1", "[C]", "c1=5"}));
    ASSERT_TRUE(profile);
    const struct {
        const char* section;
        const char* key;
        int result;
        const char* text;
    } reads[] = {
        {"A", "a1", 1, "1"}, {"A", "a2", 1, "2"}, {"A", "new", 1, "10"},
        {"B", "b1", 1, "3"}, {"B", "b2", 1, "30"}, {"B", "new", 1, "20"},
        {"C", "c1", 1, "30"}, {"D", "d1", 1, "40"}, {"D", "a1", -2, nullptr},
    };
    // The first pass makes its reads without judging them. Its purpose is to let the profile
    // remember where lines stand before the writes move them; remembered places that were not
    // updated would surface in the second pass.
    auto readAll = [&](bool written) {
        for (const auto& r : reads) {
            SCOPED_TRACE(std::string(r.section) + "/" + r.key + (written ? " after" : " before"));
            char buffer[16] = "none";
            const int result = ProfileFile::GetValue(profile.get(), r.section, r.key, buffer, sizeof buffer, "%s");
            if (written) {
                EXPECT_EQ(r.result, result);
                EXPECT_STREQ(r.text ? r.text : "none", buffer);
            }
        }
    };
    readAll(false);
    const int values[] = {10, 20, 30, 40};
    EXPECT_EQ(1, ProfileFile::SetValue(profile.get(), "A", "new", &values[0], "%d"));
    EXPECT_EQ(1, ProfileFile::SetValue(profile.get(), "B", "new", &values[1], "%d"));
    EXPECT_EQ(1, ProfileFile::SetValue(profile.get(), "B", "b2", &values[2], "%d"));   // through the reference
    // Section D is created by this write. D/a1 must then give -2 and not -1, and must not find the
    // a1 of section A.
    EXPECT_EQ(1, ProfileFile::SetValue(profile.get(), "D", "d1", &values[3], "%d"));
    readAll(true);
}

// A NUL ends what a line says: "[a" followed by a NUL is no header, and the
// keys under it stay in the section above.
TEST_F(ProfileFileTest, NulBeforeTheClosingBracketMakesNoHeader)
{
    // The four lines are a header, a key, the broken header and a second key. The NUL stands
    // between "a" and the bracket, so the reader sees "[a" and no closing bracket.
    const char bytes[] = "[S]\r\nx=1\r\n[a\0]\r\ny=2\r\n";
    ProfilePtr profile = LoadBytes(std::string(bytes, sizeof bytes - 1));
    ASSERT_TRUE(profile);
    char buffer[16] = "";
    EXPECT_EQ(1, ProfileFile::GetValue(profile.get(), "S", "y", buffer, sizeof buffer, "%s"));
    EXPECT_STREQ("2", buffer);
    // -1 and not -2: no section "a" exists at all, not even an empty one.
    EXPECT_EQ(-1, ProfileFile::GetValue(profile.get(), "a", "y", buffer, sizeof buffer, "%s"));
}

TEST_F(ProfileFileTest, WrittenValuesReadBackAsWritten)
{
    ProfilePtr profile = LoadBytes(Crlf({"[Settings]"}));
    // Each text tests one rule of writing: two blanks and a leading tab would vanish without
    // quotes, an empty text must stay empty, and a quote in the middle must not be taken for an
    // opening one.
    const char* texts[] = {"two  words", "\ttabbed", "plain", "", "quote\"inside"};
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        // The same key is written each round, so from the second text on this rewrites a line,
        // including from a quoted value to a plain one.
        ASSERT_EQ(1, ProfileFile::SetValue(profile.get(), "Settings", "Text", text, "%s"));
        char buffer[64] = "";
        EXPECT_EQ(1, ProfileFile::GetValue(profile.get(), "Settings", "Text", buffer,
                                           sizeof buffer, "%s"));
        EXPECT_STREQ(text, buffer);
    }
    const int number = 123456;
    ASSERT_EQ(1, ProfileFile::SetValue(profile.get(), "New", "Number", &number, "%d"));
    int back = 0;
    // Read with lower-case names on purpose: the section and key just created must be found
    // without regard to case, like those loaded from a file.
    EXPECT_EQ(1, ProfileFile::GetValue(profile.get(), "new", "number", &back, sizeof back, "%d"));
    EXPECT_EQ(number, back);
}

TEST_F(ProfileFileTest, RefusedWritesLeaveTheProfileAsItWas)
{
    const std::string before = Crlf({"[S]", "Bad = %:", "Loop = %S:Back", "Back = %S:Loop",
                                     "Keep = 1"});
    // "Keep\t= \n" counts 8, so this text has 1023 - 8 + 1 = 1016 characters and the line comes to
    // 1024, one too many.
    const std::string longText(1023 - std::strlen("Keep\t= \n") + 1, 'x');
    // One character less, 1015, makes the line exactly 1023 including its line end. This one must
    // be accepted.
    const std::string fitting(longText.size() - 1, 'x');
    const struct {
        const char* name;
        const char* section;
        const char* key;
        const void* value;
        const char* format;
    } cases[] = {
        {"malformed reference", "S", "Bad", &kZero, "%d"},
        {"reference cycle", "S", "Loop", &kZero, "%d"},
        {"line longer than 1023 characters", "S", "Keep", longText.c_str(), "%s"},
        {"long line into a new section", "New", "Keep", longText.c_str(), "%s"},
        {"line end inside the value", "S", "Keep", "one\ntwo", "%s"},
        {"carriage return inside the value", "S", "Keep", "one\rtwo", "%s"},
        {"two conversions", "S", "Keep", &kZero, "%d%d"},
        {"%n", "S", "Keep", &kZero, "%n"},
        {"format that does not end in its conversion", "New", "Keep", &kZero, "%d items"},
        {"wide string", "S", "Keep", "x", "%S"},
        {"no value", "S", "Keep", nullptr, "%d"},
        // Keys and sections the new line would not be found under again; the
        // write would change another entry or the file's structure instead.
        {"blank inside the key", "S", "Ke ep", &kZero, "%d"},
        {"key that would be a comment", "S", ";Keep", &kZero, "%d"},
        {"key that would be a header", "S", "[Keep]", &kZero, "%d"},
        {"equals sign in the key", "S", "Keep=1", &kZero, "%d"},
        {"empty key", "S", "", &kZero, "%d"},
        {"line end in the key", "S", "Ke\nep", &kZero, "%d"},
        {"bracket in a new section's name", "New]x", "Keep", &kZero, "%d"},
        {"line end in a new section's name", "New\nx", "Keep", &kZero, "%d"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ProfilePtr profile = LoadBytes(before);
        ASSERT_TRUE(profile);
        // Several cases name the section "New", which does not exist. A refusal there has to come
        // before the header is added, or the saved file would end in an empty section.
        EXPECT_EQ(-2, ProfileFile::SetValue(profile.get(), c.section, c.key, c.value, c.format));
        EXPECT_EQ(0, ProfileFile::Save(profile.get()));
        EXPECT_EQ(before, Saved());
    }
    ProfilePtr profile = LoadBytes(before);
    // Shows that the length was the reason for refusing the longer text: the same section, key and
    // format succeed with one character less.
    EXPECT_EQ(1, ProfileFile::SetValue(profile.get(), "S", "Keep", fitting.c_str(), "%s"));
}

// A value is formatted into a small buffer first and into a larger one when
// it does not fit; both ways must give the whole text and nothing more.
TEST_F(ProfileFileTest, ValuesAroundTheFormattingBufferSizeReadBackUnchanged)
{
    for (const size_t length : {62u, 63u, 64u, 65u, 200u}) {
        SCOPED_TRACE(length);
        const std::string text(length, 't');
        const int number = -7;
        // "%0Nd" puts its zeros between the sign and the digits and counts the sign in the width.
        // For 62 this is "-", 60 zeros and "7", so the number takes exactly as many characters as
        // the text.
        const std::string digits = "-" + std::string(length - 2, '0') + "7";
        const std::string width = "%0" + std::to_string(length) + "d";
        ProfilePtr profile = LoadBytes(Crlf({"[S]"}));
        ASSERT_TRUE(profile);
        ASSERT_EQ(1, ProfileFile::SetValue(profile.get(), "S", "Text", text.c_str(), "%s"));
        ASSERT_EQ(1, ProfileFile::SetValue(profile.get(), "S", "Number", &number, width.c_str()));
        ASSERT_EQ(0, ProfileFile::Save(profile.get()));
        // Number stands above Text although it was written second, as a new key goes directly
        // under the header.
        EXPECT_EQ(Crlf({"[S]", ("Number\t= " + digits).c_str(), ("Text\t= " + text).c_str()}), Saved());

        // Loaded from disk anew, so the reads below see what was saved and not what the first
        // profile remembers.
        ProfilePtr again(ProfileFile::Load(path_.c_str()));
        ASSERT_TRUE(again);
        char buffer[256] = "";
        EXPECT_EQ(1, ProfileFile::GetValue(again.get(), "S", "Text", buffer, sizeof buffer, "%s"));
        EXPECT_EQ(text, buffer);
        EXPECT_EQ(1, ProfileFile::GetValue(again.get(), "S", "Number", buffer, sizeof buffer, "%s"));
        EXPECT_EQ(digits, buffer);
        int back = 0;
        // The zeros carry the value far beyond nine digits, yet the number is still a plain -7 and
        // must not be cut or taken for an overflow.
        EXPECT_EQ(1, ProfileFile::GetValue(again.get(), "S", "Number", &back, sizeof back, "%d"));
        EXPECT_EQ(number, back);
    }
}

TEST_F(ProfileFileTest, SectionNameTooLongForAHeaderLineIsRefused)
{
    const std::string before = Crlf({"[S]", "k=1"});
    // "[", the name and "]" make the header line, which holds at most 1023
    // characters after the line end that starts it.
    const std::string fits(1020, 'n');
    // With its brackets this name makes a header of 1023 characters, the other one a header of
    // 1022; the edge lies between the two.
    const std::string tooLong(1021, 'n');
    const int zero = 0;

    ProfilePtr profile = LoadBytes(before);
    ASSERT_TRUE(profile);
    EXPECT_EQ(-2, ProfileFile::SetValue(profile.get(), tooLong.c_str(), "k", &zero, "%d"));
    // Starts at 5, so that the 0 found at the end can only have come from the read.
    int back = 5;
    // -1 shows that the refused write left no section behind, neither under the whole name nor as
    // a header without its key.
    EXPECT_EQ(-1, ProfileFile::GetValue(profile.get(), tooLong.c_str(), "k", &back, sizeof back, "%d"));
    EXPECT_EQ(0, ProfileFile::Save(profile.get()));
    EXPECT_EQ(before, Saved());

    EXPECT_EQ(1, ProfileFile::SetValue(profile.get(), fits.c_str(), "k", &zero, "%d"));
    EXPECT_EQ(1, ProfileFile::GetValue(profile.get(), fits.c_str(), "k", &back, sizeof back, "%d"));
    EXPECT_EQ(0, back);
}

TEST_F(ProfileFileTest, CarriageReturnsNeverReachAValue)
{
    // Written out byte by byte rather than with Crlf, since the stray carriage returns are what is
    // tested: doubled before the line end, alone in the middle, inside quotes, and at the very end
    // of the file.
    ProfilePtr profile = LoadBytes("[S]\r\n"
                                   "Double = cr\r\r\n"
                                   "Lone = a\rb\r\n"
                                   "Quoted = \"in\rside\"\r\r\n"
                                   "Number = 4\r\r\n"
                                   "Last = end\r");
    ASSERT_TRUE(profile);
    const struct {
        const char* key;
        const char* value;
    } cases[] = {
        {"Double", "cr"}, {"Lone", "ab"}, {"Quoted", "inside"}, {"Number", "4"}, {"Last", "end"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        char buffer[64] = "";
        // The carriage return is dropped and what stands around it closes up, so "a", CR, "b"
        // reads as "ab". Quotes protect blanks but not carriage returns: the quoted value reads
        // "inside".
        EXPECT_EQ(1, ProfileFile::GetValue(profile.get(), "S", c.key, buffer, sizeof buffer, "%s"));
        EXPECT_STREQ(c.value, buffer);
    }
    int number = 0;
    EXPECT_EQ(1, ProfileFile::GetValue(profile.get(), "S", "Number", &number, sizeof number, "%d"));
    EXPECT_EQ(4, number);
}

TEST_F(ProfileFileTest, MissingArgumentsAnswerWithTheirFailureCodes)
{
    const std::string before = Crlf({"[S]", "k=1"});
    ProfilePtr profile = LoadBytes(before);
    ASSERT_TRUE(profile);
    char buffer[8] = "x";
    const int value = 3;
    // A null section answers like a section that is not there, -1. A null key, buffer or format
    // gives -2, as does a key that is not found. The writes further down follow the same division.
    EXPECT_EQ(-1, ProfileFile::GetValue(profile.get(), nullptr, "k", buffer, sizeof buffer, "%s"));
    EXPECT_EQ(-2, ProfileFile::GetValue(profile.get(), "S", nullptr, buffer, sizeof buffer, "%s"));
    EXPECT_EQ(-2, ProfileFile::GetValue(profile.get(), "S", "k", nullptr, sizeof buffer, "%s"));
    EXPECT_EQ(-2, ProfileFile::GetValue(profile.get(), "S", "k", buffer, sizeof buffer, nullptr));
    // Checked once after the failed reads: none of them may have emptied the buffer.
    EXPECT_STREQ("x", buffer);
    EXPECT_EQ(-1, ProfileFile::SetValue(profile.get(), nullptr, "k", &value, "%d"));
    EXPECT_EQ(-2, ProfileFile::SetValue(profile.get(), "S", nullptr, &value, "%d"));
    EXPECT_EQ(-2, ProfileFile::SetValue(profile.get(), "S", "k", nullptr, "%d"));
    EXPECT_EQ(-2, ProfileFile::SetValue(profile.get(), "S", "k", &value, nullptr));
    EXPECT_EQ(0, ProfileFile::Save(profile.get()));
    // The failed writes must not have changed the profile either, which the saved bytes show.
    EXPECT_EQ(before, Saved());
}

// A key added under a header on the file's last line, which has no line end,
// must still be a line of its own when the file is read again.
TEST_F(ProfileFileTest, KeyAddedUnderAFinalHeaderWithoutLineEndSurvivesTheSave)
{
    // The header is the whole file and has no line end. A new line simply placed behind it would
    // save as "[A]k" and so on, and the key would be gone on the next load.
    ProfilePtr profile = LoadBytes("[A]");
    ASSERT_TRUE(profile);
    ASSERT_EQ(1, ProfileFile::SetValue(profile.get(), "A", "k", &kNegative, "%d"));
    EXPECT_EQ(0, ProfileFile::Save(profile.get()));
    // The header has gained the line end it lacked, and the added line has one of its own.
    EXPECT_EQ(Crlf({"[A]", "k\t= -42"}), Saved());
    ProfilePtr again(ProfileFile::Load(path_.c_str()));
    int back = 0;
    EXPECT_EQ(1, ProfileFile::GetValue(again.get(), "A", "k", &back, sizeof back, "%d"));
    EXPECT_EQ(kNegative, back);
}

TEST_F(ProfileFileTest, SavedFileHoldsMemoryChangesOnlyAfterSave)
{
    const std::string before = Crlf({"[S]", "k=1"});
    {
        ProfilePtr profile = LoadBytes(before);
        ASSERT_EQ(1, ProfileFile::SetValue(profile.get(), "S", "k", &kZero, "%d"));
        // Checked while the changed profile is still alive. The check after the block then shows
        // that releasing it does not save by itself.
        EXPECT_EQ(before, Saved());
    }
    EXPECT_EQ(before, Saved());   // released without saving: change dropped
}

// A save that fails in any step leaves the old file exactly as it was and no
// temporary file behind.
TEST_F(ProfileFileTest, FailedSaveKeepsTheOldFile)
{
    const std::string before = Crlf({"; precious", "[Settings]", "Plugin0001 = a.dll"});

    ProfilePtr profile = LoadBytes(before);
    ASSERT_EQ(1, ProfileFile::SetValue(profile.get(), "Settings", "Plugin0001", "b.dll", "%s"));
    // Set after the change in memory, so the load and SetValue work normally and Save alone meets
    // the read-only file.
    ScratchFolder::SetReadOnly(path_, true);
    EXPECT_EQ(-1, ProfileFile::Save(profile.get()));
    // Taken off before the file is examined, as the second save needs it writable.
    ScratchFolder::SetReadOnly(path_, false);
    EXPECT_EQ(before, Saved());
    EXPECT_EQ(std::vector<std::string>{"settings.ini"}, folder_.Names());

    // Once the file may be written again the same profile saves.
    EXPECT_EQ(0, ProfileFile::Save(profile.get()));
    // The failed save has not used up the change: it is still in memory and reaches the disk now.
    EXPECT_EQ(Crlf({"; precious", "[Settings]", "Plugin0001\t= b.dll"}), Saved());
    EXPECT_EQ(std::vector<std::string>{"settings.ini"}, folder_.Names());
}

#ifdef _WIN32
TEST_F(ProfileFileTest, SaveFailsWhileAnotherProgramHoldsTheFileOpen)
{
    const std::string before = Crlf({"[Settings]", "Plugin0001 = a.dll"});
    ProfilePtr profile = LoadBytes(before);
    ASSERT_EQ(1, ProfileFile::SetValue(profile.get(), "Settings", "Plugin0001", "b.dll", "%s"));
    // The share mode 0 lets nobody else open the file while this handle is open, not even for
    // reading.
    HANDLE held = CreateFileA(path_.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, held);
    EXPECT_EQ(-1, ProfileFile::Save(profile.get()));
    // Must come before Saved(), which opens the file itself and could not while the handle is
    // held.
    CloseHandle(held);
    EXPECT_EQ(before, Saved());
    EXPECT_EQ(std::vector<std::string>{"settings.ini"}, folder_.Names());
}
#endif

#ifdef _WIN32
TEST_F(ProfileFileTest, SaveKeepsTheHiddenAndSystemMarks)
{
    ProfilePtr profile = LoadBytes(Crlf({"[S]", "k=1"}));
    // Set once the file exists and has been loaded, so it is Save that has to carry the marks over
    // to the new content.
    ASSERT_TRUE(SetFileAttributesA(path_.c_str(), FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM));
    ASSERT_EQ(1, ProfileFile::SetValue(profile.get(), "S", "k", &kZero, "%d"));
    EXPECT_EQ(0, ProfileFile::Save(profile.get()));
    const DWORD attributes = GetFileAttributesA(path_.c_str());
    EXPECT_EQ(static_cast<DWORD>(FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM),
              attributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM));
    SetFileAttributesA(path_.c_str(), FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(Crlf({"[S]", "k\t= 0"}), Saved());
}
#else
TEST_F(ProfileFileTest, SaveKeepsThePermissions)
{
    for (const mode_t mode : {0600, 0640, 0604, 0755}) {
        SCOPED_TRACE(mode);
        ProfilePtr profile = LoadBytes(Crlf({"[S]", "k=1"}));
        // Set after LoadBytes has written the file and before the save, so each round tests its
        // own mode and not what the round before left.
        ASSERT_EQ(0, chmod(path_.c_str(), mode));
        ASSERT_EQ(1, ProfileFile::SetValue(profile.get(), "S", "k", &kZero, "%d"));
        EXPECT_EQ(0, ProfileFile::Save(profile.get()));
        struct stat saved;
        ASSERT_EQ(0, stat(path_.c_str(), &saved));
        // The mask 07777 keeps the permission bits with set-user, set-group and sticky, and
        // removes the file type that st_mode also holds.
        EXPECT_EQ(mode, saved.st_mode & 07777);
        EXPECT_EQ(Crlf({"[S]", "k\t= 0"}), Saved());
    }
}

// The write stops part-way when the file reaches the process's size limit.
TEST_F(ProfileFileTest, SaveThatStopsPartWayLeavesTheOldFileAndNoTemporaryFile)
{
    const std::string before = Crlf({"; precious", "[S]", "k=1"});
    ProfilePtr profile = LoadBytes(before);
    const std::string big(1000, 'b');
    // Twenty lines of a little over 1000 bytes come to more than 20000, well above the limit of
    // 8192 set below, so the write has to stop in the middle.
    for (int i = 0; i < 20; ++i) {
        ASSERT_EQ(1, ProfileFile::SetValue(profile.get(), "S", ("k" + std::to_string(i)).c_str(),
                                           big.c_str(), "%s"));
    }
    struct rlimit old;
    ASSERT_EQ(0, getrlimit(RLIMIT_FSIZE, &old));
    // Exceeding the limit raises SIGXFSZ, whose default action ends the process. Ignored, it lets
    // the write fail with an error that Save can report. This has to be in place before the limit
    // is lowered.
    void (*oldHandler)(int) = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit limited = old;
    // Only the soft limit is lowered. The hard limit stays, so the process may raise the soft one
    // again afterwards without special rights.
    limited.rlim_cur = 8192;
    ASSERT_EQ(0, setrlimit(RLIMIT_FSIZE, &limited));
    // The result is kept and checked later: the limit holds for the whole process, and the output
    // of a failed check could run into it too. Limit and signal handler are restored first.
    const int result = ProfileFile::Save(profile.get());
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_EQ(-1, result);
    EXPECT_EQ(before, Saved());
    EXPECT_EQ(std::vector<std::string>{"settings.ini"}, folder_.Names());
}
#endif

TEST_F(ProfileFileTest, SaveIntoAVanishedFolderFails)
{
    ProfilePtr profile = LoadBytes(Crlf({"[S]", "k=1"}));
    // The profile is loaded by now and needs the folder again only when it saves.
    folder_.RemoveNow();
    ASSERT_FALSE(ScratchFolder::Exists(folder_.Path()));
    EXPECT_EQ(-1, ProfileFile::Save(profile.get()));
    // The save may not bring the folder back in order to succeed.
    EXPECT_FALSE(ScratchFolder::Exists(folder_.Path()));
}

TEST_F(ProfileFileTest, SaveRecreatesAFileDeletedSinceTheLoad)
{
    const std::string bytes = Crlf({"[S]", "k=1"});
    ProfilePtr profile = LoadBytes(bytes);
    std::remove(path_.c_str());
    // Save writes although nothing was changed in memory. A save skipped for lack of changes would
    // leave the file missing.
    EXPECT_EQ(0, ProfileFile::Save(profile.get()));
    EXPECT_EQ(bytes, Saved());
}

// A section's keys are indexed when it is first searched; every key added
// afterwards must join that index, however many come, and the keys already
// there must still be found where the insertions moved them.
TEST_F(ProfileFileTest, ManyKeysAddedToASectionAlreadyReadAreAllFound)
{
    ProfilePtr profile = LoadBytes(Crlf({"[A]", "old=1", "[B]", "b=2"}));
    ASSERT_TRUE(profile);
    char buffer[16] = "";
    // This read makes section A a searched one before the first key is added. Without it the loop
    // would not start from an index that already exists.
    ASSERT_EQ(1, ProfileFile::GetValue(profile.get(), "A", "old", buffer, sizeof buffer, "%s"));
    const int kCount = 40;
    std::string expected = Crlf({"[A]"});
    for (int i = 0; i < kCount; ++i) {
        const std::string key = "k" + std::to_string(i);
        ASSERT_EQ(1, ProfileFile::SetValue(profile.get(), "A", key.c_str(), &i, "%d"));
        // Builds the expected text newest first. substr(5) drops "[A]" and its CR LF, and the new
        // header and key line go in front: after two rounds it is "[A]", "k1\t= 1", "k0\t= 0".
        expected = Crlf({"[A]", (key + "\t= " + std::to_string(i)).c_str()}) + expected.substr(5);
        // Reads back all the keys written so far after each write, 820 reads in total, so an error
        // that shows at one particular count is reported with that count.
        for (int j = 0; j <= i; ++j) {
            SCOPED_TRACE(std::to_string(i) + " written, reading k" + std::to_string(j));
            // Reset for each read: a key that was not found would otherwise be hidden by the
            // number of the one before.
            int back = -1;
            EXPECT_EQ(1, ProfileFile::GetValue(profile.get(), "A", ("k" + std::to_string(j)).c_str(), &back,
                                               sizeof back, "%d"));
            EXPECT_EQ(j, back);
        }
        EXPECT_EQ(1, ProfileFile::GetValue(profile.get(), "A", "old", buffer, sizeof buffer, "%s"));
        EXPECT_STREQ("1", buffer);
        // Section B lies below the insertions, and its lines move down by one each round without B
        // itself being written.
        EXPECT_EQ(1, ProfileFile::GetValue(profile.get(), "B", "b", buffer, sizeof buffer, "%s"));
        EXPECT_STREQ("2", buffer);
    }
    EXPECT_EQ(0, ProfileFile::Save(profile.get()));
    EXPECT_EQ(expected + Crlf({"old=1", "[B]", "b=2"}), Saved());
}

// Sections added one after another are each found again: a second key goes
// into the section the first one made, not into a new header of that name.
TEST_F(ProfileFileTest, ManyNewSectionsInARowAreEachFoundAgain)
{
    const std::string before = Crlf({"[A]", "a=1"});
    ProfilePtr profile = LoadBytes(before);
    ASSERT_TRUE(profile);
    const int kCount = 40;
    for (int i = 0; i < kCount; ++i) {
        // No read comes between these writes, so each new section has to be noted by the write
        // that creates it.
        ASSERT_EQ(1, ProfileFile::SetValue(profile.get(), ("S" + std::to_string(i)).c_str(), "k", &i, "%d"));
    }
    std::string expected = before;
    for (int i = 0; i < kCount; ++i) {
        const std::string section = "S" + std::to_string(i);
        SCOPED_TRACE(section);
        int back = -1;
        EXPECT_EQ(1, ProfileFile::GetValue(profile.get(), section.c_str(), "k", &back, sizeof back, "%d"));
        EXPECT_EQ(i, back);
        const int twice = 2 * i;
        ASSERT_EQ(1, ProfileFile::SetValue(profile.get(), section.c_str(), "j", &twice, "%d"));
        // For S3 this adds a blank line, "[S3]", "j\t= 6" and "k\t= 3": j comes second but stands
        // above k, directly under the header. A second header of the same name would show here as
        // extra lines.
        expected += Crlf({"", ("[" + section + "]").c_str(), ("j\t= " + std::to_string(twice)).c_str(),
                          ("k\t= " + std::to_string(i)).c_str()});
    }
    char buffer[16] = "";
    EXPECT_EQ(1, ProfileFile::GetValue(profile.get(), "A", "a", buffer, sizeof buffer, "%s"));
    EXPECT_STREQ("1", buffer);
    EXPECT_EQ(0, ProfileFile::Save(profile.get()));
    EXPECT_EQ(expected, Saved());
}

// A write through a reference adds the target's key to a section that was
// read before: the new line belongs to the target's key, so the target reads
// it directly and a later write to the target rewrites that same line.
TEST_F(ProfileFileTest, WriteThroughAReferenceIntoASectionAlreadyRead)
{
    ProfilePtr profile = LoadBytes(Crlf({"[S]", "Ref = %T:Target", "[T]", "Other = 1"}));
    ASSERT_TRUE(profile);
    int back = -1;
    // Reads a neighbour first, so that T is already searched when the write adds a key to it.
    ASSERT_EQ(1, ProfileFile::GetValue(profile.get(), "T", "Other", &back, sizeof back, "%d"));
    // Asks for the target while it does not exist. The miss must not be remembered beyond the
    // write that creates it.
    ASSERT_EQ(-2, ProfileFile::GetValue(profile.get(), "T", "Target", &back, sizeof back, "%d"));
    const int five = 5;
    ASSERT_EQ(1, ProfileFile::SetValue(profile.get(), "S", "Ref", &five, "%d"));
    EXPECT_EQ(1, ProfileFile::GetValue(profile.get(), "T", "Target", &back, sizeof back, "%d"));
    EXPECT_EQ(5, back);
    back = -1;
    EXPECT_EQ(1, ProfileFile::GetValue(profile.get(), "S", "Ref", &back, sizeof back, "%d"));
    EXPECT_EQ(5, back);
    // The key was written by way of the name Ref, but the new line in T is called Target; T must
    // not answer to Ref.
    EXPECT_EQ(-2, ProfileFile::GetValue(profile.get(), "T", "Ref", &back, sizeof back, "%d"));
    const int six = 6;
    ASSERT_EQ(1, ProfileFile::SetValue(profile.get(), "T", "Target", &six, "%d"));
    EXPECT_EQ(0, ProfileFile::Save(profile.get()));
    // One Target line, holding the later value, and the reference in S unchanged: the second write
    // found the line made by the first and did not add another.
    EXPECT_EQ(Crlf({"[S]", "Ref = %T:Target", "[T]", "Target\t= 6", "Other = 1"}), Saved());
}

// A chain that runs into a loop which does not lead back to its start ends
// like a cycle through the start, after any number of steps before the loop;
// a long chain without a loop still arrives. The section of a reference ends
// at its first ':', so a key may hold ':' and a section that does cannot be
// referred to.
TEST_F(ProfileFileTest, ReferenceChainsIntoLoopsAndNamesHoldingColons)
{
    // Entry runs by way of A into B, C, D and back to B. Neither Entry nor A is part of that loop,
    // so comparing each step with the start alone would never end.
    std::vector<std::string> lines = {"[S]", "Entry = %S:A", "A = %T:B", "[T]", "B = %T:C", "C = %T:D",
                                      "D = %T:B", "a:b = colon key", "Colon = %T:a:b", "[x:y]", "k = in x:y",
                                      "[U]", "Far = %U:L0", "Deep = %U:D0"};
    for (int i = 0; i < 20; ++i)
        lines.push_back("L" + std::to_string(i) + " = %U:L" + std::to_string(i + 1));
    // Closes a loop of six, L15 to L20, which Far reaches only after passing L0 to L14.
    lines.push_back("L20 = %U:L15");
    for (int i = 0; i < 100; ++i)
        lines.push_back("D" + std::to_string(i) + " = %U:D" + std::to_string(i + 1));
    // The end of the long chain: one step from Deep to D0 and a hundred more to here. A fixed
    // limit on steps that stopped short of 101 would fail this read.
    lines.push_back("D100 = deep end");
    std::string bytes;
    // Joined by hand because Crlf takes a list written out in the call and not a vector.
    for (const std::string& line : lines) bytes += line + "\r\n";
    ProfilePtr profile = LoadBytes(bytes);
    ASSERT_TRUE(profile);
    const StringRead cases[] = {
        {"S", "Entry", -2, nullptr},      // Entry, A, then B C D B ...
        {"S", "A", -2, nullptr},
        {"T", "C", -2, nullptr},
        {"U", "Far", -2, nullptr},        // twenty steps, then a loop of six
        {"U", "Deep", 1, "deepend"},      // a hundred and one steps, no loop
        {"T", "a:b", 1, "colonkey"},
        {"T", "Colon", 1, "colonkey"},    // section "T", key "a:b"
        {"x:y", "k", 1, "inx:y"},
    };
    for (const StringRead& c : cases) {
        SCOPED_TRACE(std::string(c.section) + "/" + c.key);
        char buffer[64] = "untouched";
        EXPECT_EQ(c.result, ProfileFile::GetValue(profile.get(), c.section, c.key, buffer, sizeof buffer, "%s"));
        EXPECT_STREQ(c.text ? c.text : "untouched", buffer);
    }
    const int zero = 0;
    // Writes follow references as reads do, so a chain that ends in a loop has no line to write to
    // and is refused.
    EXPECT_EQ(-2, ProfileFile::SetValue(profile.get(), "S", "Entry", &zero, "%d"));
    EXPECT_EQ(-2, ProfileFile::SetValue(profile.get(), "U", "Far", &zero, "%d"));
    EXPECT_EQ(1, ProfileFile::SetValue(profile.get(), "T", "Colon", "through", "%s"));
    EXPECT_EQ(1, ProfileFile::SetValue(profile.get(), "U", "Deep", "new end", "%s"));
    // Index 7 is the "a:b" line and the last one is D100. These are the ends of the two chains,
    // and nothing but them may change; the second value contains a blank and is therefore saved in
    // quotes.
    lines[7] = "a:b\t= through";
    lines.back() = "D100\t= \"new end\"";
    std::string after;
    for (const std::string& line : lines) after += line + "\r\n";
    EXPECT_EQ(0, ProfileFile::Save(profile.get()));
    EXPECT_EQ(after, Saved());
    // "%x:y:k" names section "x" and key "y:k".
    ProfilePtr other = LoadBytes(Crlf({"[S]", "Ref = %x:y:k", "[x:y]", "k = 1", "[x]", "y:k = 2"}));
    int back = 0;
    EXPECT_EQ(1, ProfileFile::GetValue(other.get(), "S", "Ref", &back, sizeof back, "%d"));
    // Both sections offer a fitting key: 1 would mean the name was split at its last colon, 2 that
    // it was split at the first.
    EXPECT_EQ(2, back);
}

// The integer conversions besides "%d", with signs, bases and prefixes, read
// as sscanf reads them; a value that does not convert leaves the default.
TEST_F(ProfileFileTest, IntegerConversionsOtherThanDecimal)
{
    const int kDefault = -99;
    const struct {
        const char* text;
        const char* format;
        // What an int holds afterwards. "4294967295" with "%u" is 32 set bits and reads as -1 in
        // an int. A width counts the sign: "%3i" takes "-42" from "-4242". "%i" chooses the base
        // by the prefix, so "010" is 8 but "10" is 10.
        int expected;
    } cases[] = {
        {"0x1f", "%i", 31},       {"-0x1F", "%i", -31},    {"+0X10", "%i", 16},     {"010", "%i", 8},
        {"-010", "%i", -8},       {"10", "%i", 10},        {"+7", "%i", 7},         {"0", "%i", 0},
        {"0x1f", "%x", 31},       {"1F", "%X", 31},        {"ff", "%x", 255},       {"-1", "%x", -1},
        {"+0xa", "%x", 10},       {"17", "%o", 15},        {"-17", "%o", -15},      {"017", "%o", 15},
        {"4294967295", "%u", -1}, {"-5", "%u", -5},        {"123456", "%5d", 12345}, {"-4242", "%3i", -42},
        {"zz", "%x", kDefault},   {"", "%i", kDefault},    {"9", "%o", kDefault},   {"+", "%i", kDefault},
        {"-", "%x", kDefault},    {"x1", "%i", kDefault},  {"abc", "%u", kDefault},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " " + c.format);
        ProfilePtr profile = LoadBytes(Crlf({"[S]", (std::string("Key=") + c.text).c_str()}));
        int value = kDefault;
        // Texts that do not convert, the empty one included, still give 1; the kept default is
        // what tells them apart.
        EXPECT_EQ(1, ProfileFile::GetValue(profile.get(), "S", "Key", &value, sizeof value, c.format));
        EXPECT_EQ(c.expected, value);
    }
}

// Integers written with other conversions are stored as printf gives them and
// read back with the matching scan conversion.
TEST_F(ProfileFileTest, IntegerConversionsOtherThanDecimalWriteAndReadBack)
{
    const struct {
        const char* write;
        int value;
        const char* text;
        // The scan conversion that undoes the write. "%#x" and "%#o" put a prefix in front, which
        // "%i" uses to find the base. "0000BEEF" has no such mark and needs "%x"; "%i" would take
        // its leading zero for octal.
        const char* read;
    } cases[] = {
        {"%x", 255, "ff", "%x"},           {"%X", 48879, "BEEF", "%x"},   {"%#x", 255, "0xff", "%i"},
        {"%08X", 48879, "0000BEEF", "%x"}, {"%+d", 5, "+5", "%d"},        {"%+i", -5, "-5", "%i"},
        {"%o", 8, "10", "%o"},             {"%#o", 8, "010", "%i"},       {"%u", -1, "4294967295", "%u"},
        {"%i", -7, "-7", "%i"},            {"%x", -1, "ffffffff", "%x"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.write);
        ProfilePtr profile = LoadBytes(Crlf({"[S]"}));
        ASSERT_EQ(1, ProfileFile::SetValue(profile.get(), "S", "K", &c.value, c.write));
        ASSERT_EQ(0, ProfileFile::Save(profile.get()));
        // The stored text is checked before the number is read back, as a wrong write and an
        // equally wrong read could otherwise cancel out.
        EXPECT_EQ(Crlf({"[S]", (std::string("K\t= ") + c.text).c_str()}), Saved());
        ProfilePtr again(ProfileFile::Load(path_.c_str()));
        int back = 0;
        EXPECT_EQ(1, ProfileFile::GetValue(again.get(), "S", "K", &back, sizeof back, c.read));
        // For "%u" and "%x" with -1 the text is the unsigned form of the same 32 bits, so reading
        // it into an int gives -1 again.
        EXPECT_EQ(c.value, back);
    }
}

// Line ends other than CR LF: LF CR puts each CR at the start of the next
// line, a lone CR ends no line, and a CR or blanks before a header leave it a
// header. Writes into such a file land in the right section and read back
// after a save.
TEST_F(ProfileFileTest, UnusualLineEnds)
{
    const struct {
        const char* name;
        std::string bytes;
        // Results that follow from the line rules. In "lone CR" the first three carriage returns
        // end nothing, so "[A]" opens the line and the rest of it is swallowed: A exists without k
        // (-2), and B never becomes a section (-1). In the last file "[B]" becomes part of the
        // value of k, and j falls to A.
        std::vector<StringRead> reads;
    } files[] = {
        {"LF CR", "[A]\n\rk=1\n\r[B]\n\rj=2\n\r",
         {{"A", "k", 1, "1"}, {"B", "j", 1, "2"}, {"A", "j", -2, nullptr}, {"B", "k", -2, nullptr}}},
        {"lone CR", "[A]\rk=1\r[B]\rj=2\r\n[C]\r\nm=3",
         {{"A", "k", -2, nullptr}, {"B", "j", -1, nullptr}, {"C", "m", 1, "3"}}},
        {"CR and blanks before a header", "[A]\r\nk=1\r\n\r[B]\r\nj=2\r\n \t\r [C]\r\nm=3\r\n",
         {{"A", "k", 1, "1"}, {"B", "j", 1, "2"}, {"C", "m", 1, "3"}, {"A", "j", -2, nullptr},
          {"B", "m", -2, nullptr}}},
        {"lone CR inside a line", "[A]\r\nk=1\r[B]\r\nj=2\r\n",
         {{"A", "k", 1, "1[B]"}, {"A", "j", 1, "2"}, {"B", "j", -1, nullptr}}},
    };
    for (const auto& file : files) {
        SCOPED_TRACE(file.name);
        ProfilePtr profile = LoadBytes(file.bytes);
        ASSERT_TRUE(profile);
        const int seven = 7;
        for (const StringRead& r : file.reads) {
            SCOPED_TRACE(std::string(r.section) + "/" + r.key);
            char buffer[16] = "untouched";
            EXPECT_EQ(r.result, ProfileFile::GetValue(profile.get(), r.section, r.key, buffer, sizeof buffer, "%s"));
            EXPECT_STREQ(r.text ? r.text : "untouched", buffer);
            // A read that is expected to fail has no entry to check again after a write.
            if (r.result != 1) continue;
            // A new key in the same section, then the file read again from disk.
            ASSERT_EQ(1, ProfileFile::SetValue(profile.get(), r.section, "added", &seven, "%d"));
            // Saved and loaded again within the loop, so the file's odd line ends pass through a
            // save before each second look. The profile keeps the keys added for earlier reads;
            // where two reads share a section, the second write rewrites its "added" line.
            ASSERT_EQ(0, ProfileFile::Save(profile.get()));
            ProfilePtr again(ProfileFile::Load(path_.c_str()));
            ASSERT_TRUE(again);
            // Put back so that the value from the first read cannot pass for the result of the
            // second.
            std::strcpy(buffer, "untouched");
            EXPECT_EQ(1, ProfileFile::GetValue(again.get(), r.section, r.key, buffer, sizeof buffer, "%s"));
            EXPECT_STREQ(r.text, buffer);
            int back = 0;
            EXPECT_EQ(1, ProfileFile::GetValue(again.get(), r.section, "added", &back, sizeof back, "%d"));
            // Proves that the new line landed under the right header and is a line of its own, not
            // joined to a neighbour by a stray carriage return.
            EXPECT_EQ(7, back);
        }
    }
}

} // namespace

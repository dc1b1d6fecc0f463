// The replacer's path rules, on texts alone.
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include "ReplacerPath.h"

namespace {

const size_t kMaxPath = ReplacerPath::kMaxPath;

// Only the last dot counts, and only when it lies in the file name: "a.b.c.zelpnd" becomes
// "a.b.c", but cutting "C:\v1.2\file" at its last dot would give "C:\v1", a path outside the
// folder.
TEST(ReplacerPath, TargetIsThePendingPathCutAtItsLastDot)
{
    struct Case {
        const char* pending;
        bool accepted;
        const char* target;
    };
    const Case cases[] = {
        {"C:\\prod\\tolvane.exe.zelpnd", true, "C:\\prod\\tolvane.exe"},
        {"C:\\prod\\a.b.c.zelpnd", true, "C:\\prod\\a.b.c"},
        {"C:\\prod\\readme.zelpnd", true, "C:\\prod\\readme"},
        {"C:\\v1.2\\file.zelpnd", true, "C:\\v1.2\\file"},
        // Nothing of the name would be left: the target would be the folder itself.
        {"C:\\prod\\.zelpnd", false, ""},
        // Only dots and blanks would be left: the folder itself or its parent.
        {"C:\\prod\\..zelpnd", false, ""},
        {"C:\\prod\\...zelpnd", false, ""},
        {"C:\\prod\\ . ..zelpnd", false, ""},
        {"C:\\prod\\.a.zelpnd", true, "C:\\prod\\.a"},
        // The only dot is in a folder name.
        {"C:\\v1.2\\file", false, ""},
        {"", false, ""},
    };
    for (const Case& c : cases) {
        // The starting text shows that a refusal empties the buffer; a call that merely returned
        // false would leave "untouched" behind.
        char target[kMaxPath] = "untouched";
        EXPECT_EQ(c.accepted, ReplacerPath::TargetOfPending(c.pending, target, sizeof(target))) << c.pending;
        EXPECT_STREQ(c.target, target) << c.pending;
    }
}

TEST(ReplacerPath, TargetThatDoesNotFitIsRefused)
{
    // Eight bytes hold seven characters and the terminator. "C:\abcdefgh" has 11 characters and is
    // refused as a whole, not shortened; "C:\abcd" has exactly 7 and fits.
    char small[8];
    EXPECT_FALSE(ReplacerPath::TargetOfPending("C:\\abcdefgh.zelpnd", small, sizeof(small)));
    EXPECT_STREQ("", small);
    EXPECT_TRUE(ReplacerPath::TargetOfPending("C:\\abcd.zelpnd", small, sizeof(small)));
    EXPECT_STREQ("C:\\abcd", small);
}

// A buffer one short of the target and its terminator is refused; nothing is
// written past its end (the guard bytes behind it stay).
TEST(ReplacerPath, TargetThatFillsItsBufferExactlyIsRefused)
{
    const char pending[] = "C:\\abcdefg.zelpnd";   // target "C:\abcdefg", 10 characters
    // Rooms 9 and 10 are refused, 10 because it holds the text but not its terminator; 11 is the
    // exact fit and 12 leaves one byte over.
    for (size_t room = 9; room <= 12; ++room) {
        char buffer[16];
        std::memset(buffer, '#', sizeof(buffer));
        const bool fits = ReplacerPath::TargetOfPending(pending, buffer, room);
        EXPECT_EQ(room >= 11, fits) << room;
        EXPECT_STREQ(fits ? "C:\\abcdefg" : "", buffer) << room;
        for (size_t i = room; i < sizeof(buffer); ++i)
            EXPECT_EQ('#', buffer[i]) << room << " at " << i;
    }
}

TEST(ReplacerPath, JoinThatFillsItsBufferExactlyIsRefused)
{
    // The same limits for Join, which adds one backslash: 2 + 1 + 4 = 7 characters need 8 bytes,
    // so rooms 6 and 7 fail and 8 and 9 succeed.
    for (size_t room = 6; room <= 9; ++room) {
        char buffer[16];
        std::memset(buffer, '#', sizeof(buffer));
        const bool fits = ReplacerPath::Join("C:", "abcd", buffer, room);   // "C:\abcd", 7 characters
        EXPECT_EQ(room >= 8, fits) << room;
        EXPECT_STREQ(fits ? "C:\\abcd" : "", buffer) << room;
        for (size_t i = room; i < sizeof(buffer); ++i)
            EXPECT_EQ('#', buffer[i]) << room << " at " << i;
    }
}

TEST(ReplacerPath, JoinFillsAtMost259CharactersAndNeverCuts)
{
    struct Case {
        size_t folderLength;
        const char* name;
        bool fits;
    };
    // The separator counts towards the length: 258 + 1 + 1 = 260 is one too many, 257 + 1 + 1 =
    // 259 is the longest that fits. An empty folder still gets its separator, giving "\x".
    const Case cases[] = {
        {250, "*.zelpnd", true},    // 250 + 1 + 8 = 259 characters
        {251, "*.zelpnd", false},   // 260 characters: no room for the terminator
        {258, "x", false},
        {257, "x", true},
        {0, "x", true},
    };
    for (const Case& c : cases) {
        const std::string folder(c.folderLength, 'f');
        char out[kMaxPath];
        // The fill leaves no terminator in the buffer, so the empty text expected after a refusal
        // must have been written by Join itself.
        std::memset(out, '#', sizeof(out));
        const bool joined = ReplacerPath::Join(folder.c_str(), c.name, out, sizeof(out));
        EXPECT_EQ(c.fits, joined) << c.folderLength << " " << c.name;
        EXPECT_EQ(c.fits ? folder + "\\" + c.name : std::string(), std::string(out)) << c.folderLength;
    }
}

// The whole file name is compared, without regard to case: a name one letter short does not match,
// nor does a folder called voraza with another program in it.
TEST(ReplacerPath, VorazaIsNeverRestartedInAnyLetterCase)
{
    EXPECT_TRUE(ReplacerPath::IsNeverRestarted("c:\\prod\\voraza.exe"));
    EXPECT_TRUE(ReplacerPath::IsNeverRestarted("C:\\Prod\\VoRaZa.EXE"));
    EXPECT_FALSE(ReplacerPath::IsNeverRestarted("c:\\prod\\voraz.exe"));
    EXPECT_FALSE(ReplacerPath::IsNeverRestarted("c:\\voraza\\tolvane.exe"));
    EXPECT_FALSE(ReplacerPath::IsNeverRestarted(""));
}

TEST(ReplacerPath, LowerCasingTouchesOnlyAsciiCapitals)
{
    // An array, because ToLower changes the text in place. The byte C4 is a capital letter in
    // Windows-1252, so lower-casing by code page could change it and the path would then name
    // another file.
    char text[] = "C:\\Program Files\\TOLVANE.EXE \xC4";
    ReplacerPath::ToLower(text);
    EXPECT_STREQ("c:\\program files\\tolvane.exe \xC4", text);
}

TEST(ReplacerPath, TrailingBackslashesAreTrimmed)
{
    // However many backslashes end the text, all of them go, so a text made of nothing else
    // becomes empty.
    EXPECT_EQ("C:\\prod", ReplacerPath::TrimTrailingBackslashes("C:\\prod\\\\"));
    EXPECT_EQ("C:\\prod", ReplacerPath::TrimTrailingBackslashes("C:\\prod"));
    EXPECT_EQ("", ReplacerPath::TrimTrailingBackslashes("\\\\"));
}

// A buffer of no size is refused before anything is written to it.
TEST(ReplacerPath, ZeroSizeBuffersAreNeverWritten)
{
    // One byte stands in for the buffer. With size 0 even the terminator that a refusal otherwise
    // writes must be held back, or it would land on this byte.
    char guard = '#';
    EXPECT_FALSE(ReplacerPath::Join("C:\\prod", "x", &guard, 0));
    EXPECT_EQ('#', guard);
    EXPECT_FALSE(ReplacerPath::TargetOfPending("C:\\prod\\x.zelpnd", &guard, 0));
    EXPECT_EQ('#', guard);
    // A null buffer is refused even when the size claims room for 8 characters.
    EXPECT_FALSE(ReplacerPath::Join("C:\\prod", "x", nullptr, 8));
    EXPECT_FALSE(ReplacerPath::TargetOfPending("C:\\prod\\x.zelpnd", nullptr, 8));
}

// An empty path, one of backslashes alone, or a drive's root (the inside-folder
// check of such folders is PathInside's table).
TEST(ReplacerPath, EmptyAndRootFolders)
{
    EXPECT_EQ("", ReplacerPath::TrimTrailingBackslashes(""));
    // A drive's root loses its backslash too. "C:" alone means the current folder of that drive to
    // Windows, so it serves as the root only once Join has put the separator back, as further
    // down. The leading backslashes of a network path stay.
    EXPECT_EQ("C:", ReplacerPath::TrimTrailingBackslashes("C:\\"));
    EXPECT_EQ("\\\\server\\share", ReplacerPath::TrimTrailingBackslashes("\\\\server\\share\\"));

    // The name starts after the last backslash, or at the start of the text if there is none:
    // "x.zelpnd" gives "x", while ".zelpnd" leaves no name and "\" has no dot to cut at.
    const struct {
        const char* pending;
        bool accepted;
        const char* target;
    } pending[] = {
        {"C:\\x.zelpnd", true, "C:\\x"},
        {"C:\\.zelpnd", false, ""},
        {"\\x.zelpnd", true, "\\x"},
        {"x.zelpnd", true, "x"},
        {".zelpnd", false, ""},
        {"\\", false, ""},
    };
    for (const auto& c : pending) {
        char target[kMaxPath] = "untouched";
        EXPECT_EQ(c.accepted, ReplacerPath::TargetOfPending(c.pending, target, sizeof(target))) << c.pending;
        EXPECT_STREQ(c.target, target) << c.pending;
    }

    char out[kMaxPath] = "untouched";
    EXPECT_TRUE(ReplacerPath::Join("C:", "*.zelpnd", out, sizeof(out)));
    EXPECT_STREQ("C:\\*.zelpnd", out);
    // Join adds its separator even between two empty texts, and does not treat them as an error.
    EXPECT_TRUE(ReplacerPath::Join("", "", out, sizeof(out)));
    EXPECT_STREQ("\\", out);
}

}  // namespace

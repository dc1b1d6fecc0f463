// Interface texts from the "LangSupport" section with the string table as
// fallback, and the checked formatting of those texts.
#include "LangStrings.h"

#include <gtest/gtest.h>

#include <string>

#include "ExpandEscapes.h"
#include "ProfileFile.h"
#include "ScratchFolder.h"
#include "TestStrings.h"

namespace {

// The doubled backslashes in this literal put a backslash and a letter into the file, so turning
// "\n" into a line feed is left to the lookup under test. IDS_TWO_LINES and IDS_TWO_LINES_PLAIN
// differ only in their quotes, which decide whether the blanks of the value survive.
const char kLangFile[] =
    "[LangSupport]\r\n"
    "IDS_OK = \"Profile OK\"\r\n"
    "IDS_EMPTY =\r\n"
    "IDS_TWO_LINES = \"First sentence.\\nSecond sentence.\"\r\n"
    "IDS_TWO_LINES_PLAIN = First sentence.\\nSecond sentence.\r\n"
    "IDS_PATH = C:\\new\\tab\r\n"
    "IDS_REF = %Other:Text\r\n"
    "IDS_PAGE = \"Seite %d von %d\"\r\n"
    "IDS_PAGE_SWAPPED = \"Seite %s von %d\"\r\n"
    "IDS_PAGE_WRITES = \"Seite %d%n\"\r\n"
    "IDS_PAGE_SHORT = \"Seite %d\"\r\n"
    "IDS_PAGE_HUGE = \"Seite %999999999d von %d\"\r\n"
    "IDS_PAGE_STAR = \"Seite %*d\"\r\n"
    "IDS_PAGE_PRECISION = \"Seite %d von %.999999999d\"\r\n"
    "IDS_PERCENT = \"100%% von %d\"\r\n"
    "IDS_NAME = \"Name %s, %d Dateien, %.1f MB\"\r\n"
    "[Other]\r\n"
    "Text = \"Referenced text\"\r\n";

class LangStringsTest : public ::testing::Test {
protected:
    // A failed assertion here keeps the test body from running, so the tests can use profile_
    // without checking it again.
    void SetUp() override
    {
        ScratchFolder::WriteBytes(folder_.File("lang.ini"), kLangFile);
        profile_.reset(ProfileFile::Load(folder_.File("lang.ini").c_str()));
        ASSERT_TRUE(profile_);
    }

    // Declared before profile_, so the profile is released first and the folder goes last.
    ScratchFolder folder_;
    ProfilePtr profile_;
};

TEST_F(LangStringsTest, ProfileKeyWinsElseStringResourceElseEmpty)
{
    // The id matters only where the key is missing. IDS_PATH is the case to read with care: the
    // file holds C:\new\tab, and the expected text is "C:", a line feed, "ew", a tab and "ab",
    // because profile texts have their escapes expanded.
    const struct {
        const char* key;
        UINT id;
        const char* expected;
    } cases[] = {
        {"IDS_OK", IDS_TEST_OK, "Profile OK"},
        {"IDS_EMPTY", IDS_TEST_OK, ""},                    // an empty value still wins
        {"IDS_MISSING", IDS_TEST_OK, "Resource OK"},
        {"IDS_MISSING", IDS_TEST_NONE, ""},
        {"IDS_TWO_LINES", IDS_TEST_OK, "First sentence.\nSecond sentence."},
        {"IDS_TWO_LINES_PLAIN", IDS_TEST_OK, "Firstsentence.\nSecondsentence."},
        {"IDS_PATH", IDS_TEST_OK, "C:\new\tab"},           // escapes in profile texts
        {"IDS_MISSING", IDS_TEST_PATH, "Folder C:\\new\\tab"},   // but not in resources
        {"IDS_REF", IDS_TEST_OK, "Referenced text"},
        {"ids_ok", IDS_TEST_OK, "Profile OK"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_STREQ(c.expected, LangStrings::LoadText(profile_.get(), c.key, c.id).c_str());
    }
}

// There are two ways to have no translation: no profile at all, and a profile that lacks the
// section. Both must end at the string table, or at an empty text when the id has no string.
TEST_F(LangStringsTest, WithoutProfileOrSectionTheStringTableAnswers)
{
    EXPECT_STREQ("Resource OK", LangStrings::LoadText(nullptr, "IDS_OK", IDS_TEST_OK).c_str());
    EXPECT_STREQ("", LangStrings::LoadText(nullptr, "IDS_OK", IDS_TEST_NONE).c_str());

    // The key exists in this file, but under [Settings]. A lookup that ignored the section would
    // answer "other".
    ScratchFolder::WriteBytes(folder_.File("plain.ini"), "[Settings]\r\nIDS_OK = other\r\n");
    ProfilePtr plain(ProfileFile::Load(folder_.File("plain.ini").c_str()));
    EXPECT_STREQ("Resource OK", LangStrings::LoadText(plain.get(), "IDS_OK", IDS_TEST_OK).c_str());
}

// The lookup must read the loaded profile itself; an answer taken from the file or from an earlier
// copy would still be "Profile OK".
TEST_F(LangStringsTest, LookupSeesChangesMadeInMemory)
{
    ASSERT_EQ(1, ProfileFile::SetValue(profile_.get(), "LangSupport", "IDS_OK", "Changed", "%s"));
    EXPECT_STREQ("Changed", LangStrings::LoadText(profile_.get(), "IDS_OK", IDS_TEST_OK).c_str());
}

TEST_F(LangStringsTest, FormatTextUsesOnlyTextsThatMatchTheArguments)
{
    const ProfileFile* p = profile_.get();
    const struct {
        const char* name;
        // Holds the finished result: FormatText runs while the table is being built, before the
        // loop sets any trace. A crash in one of the calls therefore shows no case name.
        CString text;
        const char* expected;
    } cases[] = {
        {"profile text", LangStrings::FormatText(p, "IDS_PAGE", IDS_TEST_PAGE, 2, 5),
         "Seite 2 von 5"},
        {"resource text", LangStrings::FormatText(p, "IDS_MISSING", IDS_TEST_PAGE, 2, 5),
         "Page 2 of 5"},
        {"no profile", LangStrings::FormatText(nullptr, "IDS_PAGE", IDS_TEST_PAGE, 2, 5),
         "Page 2 of 5"},
        {"%s where a number is passed", LangStrings::FormatText(p, "IDS_PAGE_SWAPPED",
                                                                IDS_TEST_PAGE, 2, 5),
         "Page 2 of 5"},
        {"%n in a translation", LangStrings::FormatText(p, "IDS_PAGE_WRITES", IDS_TEST_PAGE, 2, 5),
         "Page 2 of 5"},
        {"too few conversions", LangStrings::FormatText(p, "IDS_PAGE_SHORT", IDS_TEST_PAGE, 2, 5),
         "Page 2 of 5"},
        // Formatting these would ask for about a gigabyte and end the program.
        {"huge width in a translation",
         LangStrings::FormatText(p, "IDS_PAGE_HUGE", IDS_TEST_PAGE, 2, 5), "Page 2 of 5"},
        {"width taken from an argument",
         LangStrings::FormatText(p, "IDS_PAGE_STAR", IDS_TEST_PAGE, 2000000000, 5), "Page 2000000000 of 5"},
        {"huge precision in a translation",
         LangStrings::FormatText(p, "IDS_PAGE_PRECISION", IDS_TEST_PAGE, 2, 5), "Page 2 of 5"},
        {"neither text matches: resource as it stands",
         LangStrings::FormatText(p, "IDS_PAGE", IDS_TEST_PAGE, 2), "Page %d of %d"},
        {"neither text, no resource", LangStrings::FormatText(p, "IDS_PAGE", IDS_TEST_NONE, 2),
         ""},
        {"escaped percent", LangStrings::FormatText(p, "IDS_PERCENT", IDS_TEST_OK, 7),
         "100% von 7"},
        {"no arguments", LangStrings::FormatText(p, "IDS_PERCENT", IDS_TEST_OK), "Resource OK"},
        {"string, unsigned and float arguments",
         LangStrings::FormatText(p, "IDS_NAME", IDS_TEST_NAME, "x.ini", 3u, 1.5f),
         "Name x.ini, 3 Dateien, 1.5 MB"},
        {"CString argument", LangStrings::FormatText(p, "IDS_MISSING", IDS_TEST_NAME,
                                                     CString("tolvane")),
         "Name: tolvane"},
        {"64-bit number where %s is expected",
         LangStrings::FormatText(p, "IDS_MISSING", IDS_TEST_BROKEN, 5LL), "Broken %s"},
    };
    // The name is traced instead of the key because several rows share a key and differ in the
    // arguments they pass.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_STREQ(c.expected, c.text.c_str());
    }
}

TEST(ExpandEscapesTextTest, ExpandsInPlace)
{
    // In memory this is a, backslash, t, b, backslash, n, c, two backslashes, d. The first two
    // pairs become a tab and a line feed, while the doubled backslash stays as two characters.
    CString text("a\\tb\\nc\\\\d");
    ExpandEscapes(text);
    EXPECT_STREQ("a\tb\nc\\\\d", text.c_str());
}

} // namespace

// The text checker on a small source tree: one program that asks for two texts,
// an English pack that is right, and a German pack with one fault per case.
#include "TextChecker.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "ScratchFolder.h"

namespace {

// Each call gives the key as a quoted string and then the string resource of the same name. One
// key is asked for through LoadText, the other through FormatText with two integers, so both kinds
// of lookup are covered.
const char kProgram[] =
    "CString a = LangStrings::LoadText(settings, \"IDS_YES\", IDS_YES);\n"
    "CString b = LangStrings::FormatText(settings, \"IDS_STC_HELP_PAGE\", IDS_STC_HELP_PAGE, 1, 3);\n";
const char kResources[] =
    "STRINGTABLE\nBEGIN\n    IDS_YES \"Yes\"\n    IDS_STC_HELP_PAGE \"page %d / %d\"\nEND\n";
// A tab before and a blank after the equals sign, while the fault cases write neither, so both
// layouts have to be read.
const char kEnglish[] = "[LangSupport]\nIDS_YES\t= \"Yes\"\nIDS_STC_HELP_PAGE\t= \"page %d / %d\"\n";
// One section, Scanner, with one page: its title is key 101 and its text key 111.
const char kHelp[] = "[Pages]\n100=1\n[Section_Name]\n100=Scanner\n[Scanner]\n101=\"Title\"\n111=\"Text\"\n"
                     "[Help_Links]\nScanner=scanner.htm\n";
const char kNews[] = "[Header]\nText=A\n[Body]\nText=B\n[Link]\nText=C\nURL=http://example.com/\n";

class TextCheckerTest : public ::testing::Test {
protected:
    // Runs before each test, and EachFaultIsReportedWithFileAndKey calls it again for every case,
    // so it has to work on folders that already exist and overwrite what the last case wrote.
    void SetUp() override
    {
        for (const char* folder : {"console", "lang", "lang/en", "lang/de"}) {
            std::filesystem::create_directories(root_.File(folder));
        }
        ScratchFolder::WriteBytes(root_.File("console/Dialog.cpp"), kProgram);
        ScratchFolder::WriteBytes(root_.File("console/console.rc"), kResources);
        // Both languages get the same texts, so a finding can only come from what a test changes
        // afterwards.
        for (const char* language : {"en", "de"}) {
            const std::string pack = std::string("lang/") + language + "/";
            ScratchFolder::WriteBytes(root_.File(pack + "tolvane.ini"), kEnglish);
            ScratchFolder::WriteBytes(root_.File(pack + "pellow.ini"), "[LangSupport]\n");
            ScratchFolder::WriteBytes(root_.File(pack + "live.ini"), "[LangSupport]\n");
            ScratchFolder::WriteBytes(root_.File(pack + "help.ini"), kHelp);
            ScratchFolder::WriteBytes(root_.File(pack + "news.txt"), kNews);
        }
    }

    // A new checker for each call, so findings_ does not carry over from one case to the next.
    std::vector<std::string> Check() { return TextChecker(root_.Path()).Run(); }

    ScratchFolder root_;
};

TEST_F(TextCheckerTest, SoundPacksGiveNoFinding)
{
    EXPECT_EQ(Check(), std::vector<std::string>());
}

struct FaultCase {
    const char* file;     // in lang/de/
    std::string content;
    const char* finding;  // the whole line the checker prints
};

const FaultCase kFaults[] = {
    {"tolvane.ini", "[LangSupport]\nIDS_YES=\"Ja\"\n",
     "lang/de/tolvane.ini: IDS_STC_HELP_PAGE: missing (console/Dialog.cpp asks for it)"},
    {"tolvane.ini", "[LangSupport]\nIDS_YES=\"Ja\"\nIDS_STC_HELP_PAGE=\"Seite %d / %d\"\nIDS_YSE=\"Ja\"\n",
     "lang/de/tolvane.ini: IDS_YSE: no program asks for this key (a typo?)"},
    {"tolvane.ini", "[LangSupport]\nIDS_YES=\"Ja\"\nIDS_STC_HELP_PAGE=\"Seite %s / %d\"\n",
     "lang/de/tolvane.ini: IDS_STC_HELP_PAGE: its conversions do not match the string resource's \"page %d / %d\""},
    {"tolvane.ini", "[LangSupport]\nIDS_YES=\"Ja\"\nIDS_STC_HELP_PAGE=\"Seite %d\"\n",
     "lang/de/tolvane.ini: IDS_STC_HELP_PAGE: its conversions do not match the string resource's \"page %d / %d\""},
    {"tolvane.ini", "[LangSupport]\nIDS_YES=\"Ja\\x\"\nIDS_STC_HELP_PAGE=\"Seite %d / %d\"\n",
     "lang/de/tolvane.ini: IDS_YES: a backslash that starts none of the escapes \\r, \\n, \\t"},
    {"tolvane.ini", "[LangSupport]\nIDS_YES=\"" + std::string(1100, 'J') + "\"\nIDS_STC_HELP_PAGE=\"Seite %d / %d\"\n",
     "lang/de/tolvane.ini: IDS_YES: the line is longer than 1023 characters"},
    {"tolvane.ini", "[LangSupport]\nIDS_YES=\"J\xC3\xA4\"\nIDS_STC_HELP_PAGE=\"Seite %d / %d\"\n",
     "lang/de/tolvane.ini: line 2 holds UTF-8, not Windows-1252 text"},
    {"help.ini", "[Pages]\n100=1\n[Section_Name]\n100=Scanner\n[Scanner]\n101=\"Titel\"\n[Help_Links]\nScanner=a.htm\n",
     "lang/de/help.ini: Scanner 111: the page's text is missing"},
    {"help.ini", "[Pages]\n100=2\n", "lang/de/help.ini: Pages 100: must give 1 pages, as the English pack does"},
    {"news.txt", "[Header]\nText=A\n[Body]\nText=B\n[Link]\nText=C\n", "lang/de/news.txt: Link URL: missing"},
};

TEST_F(TextCheckerTest, EachFaultIsReportedWithFileAndKey)
{
    for (const FaultCase& fault : kFaults) {
        SetUp();
        ScratchFolder::WriteBytes(root_.File(std::string("lang/de/") + fault.file), fault.content);
        const std::vector<std::string> findings = Check();
        // The expected line only has to be among the findings, so a case may cause others too; the
        // first is printed in case the expected one is absent.
        EXPECT_NE(std::find(findings.begin(), findings.end(), fault.finding), findings.end())
            << "expected: " << fault.finding << "\nfirst finding: " << (findings.empty() ? "none" : findings[0]);
    }
}

TEST_F(TextCheckerTest, AMissingPackFileIsReported)
{
    std::filesystem::remove(root_.File("lang/de/live.ini"));
    // The list must match exactly here: one line for the lost file and nothing else.
    EXPECT_EQ(Check(), std::vector<std::string>{"lang/de/live.ini: missing: every pack has the same files"});
}

}  // namespace

// The staged program folder's compiled help file and help.ini: a valid help
// file that opens at its start page and holds every topic the Instructions
// panel links to, and a help.ini whose every section can be paged.
#include <windows.h>
#include <gtest/gtest.h>
#include <fstream>
#include <string>
#include <vector>
#include <ProfileFile.h>
#include <ScratchFolder.h>
#include "ChmArchive.h"

namespace {

std::string StagedFile(const std::string& name) { return ScratchFolder::BuildFolder() + "..\\stage\\" + name; }

const std::string kHelpFile = "_enHTML\\haldrexhelp.chm";

// The keys of a section, as the system's profile functions list them.
std::vector<std::string> KeysOf(const std::string& ini, const char* section)
{
    std::vector<char> names(32768);
    const DWORD size = GetPrivateProfileStringA(section, nullptr, "", names.data(),
                                                static_cast<DWORD>(names.size()), ini.c_str());
    std::vector<std::string> keys;
    for (DWORD at = 0; at < size && names[at] != '\0'; at += static_cast<DWORD>(keys.back().size()) + 1) {
        keys.push_back(&names[at]);
    }
    return keys;
}

// A text value read the way the console reads it.
std::string Text(const ProfileFile* profile, const std::string& section, const std::string& key)
{
    char value[1024] = "";
    if (ProfileFile::GetValue(profile, section.c_str(), key.c_str(), value, sizeof(value), "%s") != 1) return "";
    return value;
}

class StagedHelp : public ::testing::Test {
protected:
    void SetUp() override
    {
#ifndef HALDREX_HELP_FILE_BUILT
        GTEST_SKIP() << "needs chmcmd: it was not found when the build was configured, so no help file was made";
#endif
        ini_ = StagedFile("help.ini");
        help_.reset(ProfileFile::Load(ini_.c_str()));
        ASSERT_TRUE(help_) << ini_;
        ASSERT_TRUE(chm_.Open(StagedFile(kHelpFile))) << chm_.Error();
    }

    std::string ini_;
    ProfilePtr help_;
    ChmArchive chm_;
};

TEST_F(StagedHelp, IsACompiledHelpFileThatOpensAtItsStartPage)
{
    std::string topic, title;
    ASSERT_TRUE(chm_.SystemRecord(2, &topic));
    EXPECT_EQ("index.htm", topic);
    ASSERT_TRUE(chm_.Find("/index.htm"));
    EXPECT_GT(chm_.Find("/index.htm")->length, 0u);
    ASSERT_TRUE(chm_.SystemRecord(3, &title));
    EXPECT_EQ("Haldrex help", title);
    // The table of contents the viewer shows beside the pages.
    EXPECT_TRUE(chm_.Find("/haldrexhelp.hhc"));
}

TEST_F(StagedHelp, HoldsEveryTopicNamedInHelpLinks)
{
    const std::vector<std::string> sections = KeysOf(ini_, "Help_Links");
    ASSERT_FALSE(sections.empty());
    for (const std::string& section : sections) {
        const std::string topic = Text(help_.get(), "Help_Links", section);
        const ChmArchive::Entry* page = chm_.Find("/" + topic);
        ASSERT_TRUE(page) << section << " links to " << topic << ", which the help file lacks";
        EXPECT_GT(page->length, 0u) << topic;
    }
    // Besides the plug-ins' pages, the console's own behaviour is explained.
    EXPECT_TRUE(chm_.Find("/tray.htm"));
}

TEST_F(StagedHelp, EverySectionHasSeveralPagesAndATopic)
{
    const std::vector<std::string> sections = KeysOf(ini_, "Pages");
    ASSERT_GE(sections.size(), 3u);
    for (const std::string& key : sections) {
        const int section = std::stoi(key);
        int pages = 0;
        ASSERT_EQ(1, ProfileFile::GetValue(help_.get(), "Pages", key.c_str(), &pages, sizeof(pages), "%d")) << key;
        EXPECT_GE(pages, 2) << key;
        const std::string name = Text(help_.get(), "Section_Name", key);
        ASSERT_FALSE(name.empty()) << key;
        for (int page = 1; page <= pages; ++page) {
            EXPECT_FALSE(Text(help_.get(), name, std::to_string(section + page)).empty()) << name << " title " << page;
            EXPECT_FALSE(Text(help_.get(), name, std::to_string(section + page + 10)).empty()) << name << " text " << page;
        }
        EXPECT_TRUE(chm_.Find("/" + Text(help_.get(), "Help_Links", name))) << name;
    }
}

// The reader refuses what is no compiled help file, so the checks above
// cannot pass on a damaged one.
TEST_F(StagedHelp, ReaderRefusesDamagedFiles)
{
    std::ifstream file(StagedFile(kHelpFile), std::ios::binary);
    const std::string whole((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::string wrongVersion = whole;
    wrongVersion[4] = 2;
    std::string brokenChain = whole;
    const size_t directory = static_cast<size_t>(static_cast<unsigned char>(whole[0x48])) |
                             static_cast<size_t>(static_cast<unsigned char>(whole[0x49])) << 8;
    brokenChain[directory + 0x20] = 0x7F;  // first listing chunk far beyond the last

    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"plain text", "This is no help file.\r\n"},
        {"header only", whole.substr(0, 0x60)},
        {"cut in the directory", whole.substr(0, 0x200)},
        {"another version", wrongVersion},
        {"broken chunk chain", brokenChain},
    };
    ScratchFolder folder("chm");
    for (const auto& damaged : cases) {
        ASSERT_TRUE(folder.Write("damaged.chm", damaged.bytes));
        ChmArchive archive;
        EXPECT_FALSE(archive.Open(folder.File("damaged.chm"))) << damaged.what;
    }
}

}  // namespace

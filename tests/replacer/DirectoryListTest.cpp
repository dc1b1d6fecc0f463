// Which folders the replacer searches, from the "Settings" of live.ini.
#include <gtest/gtest.h>
#include <windows.h>
#include <string>
#include <vector>
#include "PendingFileReplacer.h"
#include "ProfileFile.h"
#include "ScratchFolder.h"

namespace {

// The buffer starts empty, so a failed call gives an empty string.
std::string SystemDirectory()
{
    char folder[MAX_PATH] = "";
    GetSystemDirectoryA(folder, MAX_PATH);
    return folder;
}

// Each case writes a fresh live.ini, loads it and compares the whole folder list, order included,
// with the system directory followed by the expected products.
TEST(DirectoryList, ProductFoldersFollowTheSystemDirectory)
{
    // With the drive and backslash in front this makes 303 characters, beyond the 260 of MAX_PATH.
    const std::string tooLong(300, 'x');
    struct Case {
        const char* name;
        std::string settings;
        std::vector<std::string> products;
    };
    // Products bounds the indexes tried, not the folders found: with 3 and only PathToProd0 and
    // PathToProd2 present, index 1 is skipped and both others are kept. Quotes and a trailing
    // backslash do not reach the list.
    const Case cases[] = {
        {"two products", "Products=2\nPathToProd0=C:\\a\nPathToProd1=\"C:\\b c\"\n", {"C:\\a", "C:\\b c"}},
        {"no Products key", "PathToProd0=C:\\a\n", {}},
        {"Products is zero", "Products=0\nPathToProd0=C:\\a\n", {}},
        {"Products is not a number", "Products=two\nPathToProd0=C:\\a\n", {}},
        {"Products is negative", "Products=-3\nPathToProd0=C:\\a\n", {}},
        {"a missing key adds no folder", "Products=3\nPathToProd0=C:\\a\nPathToProd2=C:\\c\n", {"C:\\a", "C:\\c"}},
        {"count beyond the keys", "Products=5\nPathToProd0=C:\\a\n", {"C:\\a"}},
        {"trailing backslash dropped", "Products=1\nPathToProd0=C:\\a\\\n", {"C:\\a"}},
        {"empty value adds no folder", "Products=1\nPathToProd0=\n", {}},
        {"value too long for a path", "Products=1\nPathToProd0=C:\\" + tooLong + "\n", {}},
        {"huge count is bounded", "Products=2147483647\nPathToProd0=C:\\a\n", {"C:\\a"}},
    };
    ScratchFolder scratch("dirlist");
    for (const Case& c : cases) {
        // The Products=9 of another section comes first, so a lookup that ignored sections would
        // take it and wrongly find a folder in the case without a Products key.
        ASSERT_TRUE(scratch.Write("live.ini", "[Other]\nProducts=9\n[Settings]\n" + c.settings));
        ProfilePtr settings(ProfileFile::Load(scratch.File("live.ini").c_str()));
        ASSERT_TRUE(settings) << c.name;
        PendingFileReplacer replacer(true);
        replacer.BuildDirectoryList(settings.get());

        std::vector<std::string> expected = {SystemDirectory()};
        expected.insert(expected.end(), c.products.begin(), c.products.end());
        EXPECT_EQ(expected, replacer.Directories()) << c.name;
        EXPECT_EQ(static_cast<int>(expected.size()), replacer.DirectoryCount()) << c.name;
        // None of these folders exists, so none is trusted with programs.
        EXPECT_TRUE(replacer.ProductFolders().empty()) << c.name;
    }
}

TEST(DirectoryList, WithoutSettingsOnlyTheSystemDirectoryIsSearched)
{
    // A null profile is a valid argument: the list still holds its one fixed entry.
    PendingFileReplacer replacer(true);
    replacer.BuildDirectoryList(nullptr);
    EXPECT_EQ(std::vector<std::string>{SystemDirectory()}, replacer.Directories());
    EXPECT_EQ(1, replacer.DirectoryCount());
}

}  // namespace

// The last step of a save on Windows 9x, where MoveFileEx is missing and the
// new file can take the old one's place by renames alone.
#include "FileReplace.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "ScratchFolder.h"

namespace {

class FileReplaceByRenames : public ::testing::Test {
protected:
    void SetUp() override
    {
        ScratchFolder::WriteBytes(target_, "old contents");
        ScratchFolder::WriteBytes(newFile_, "new contents");
    }

    ScratchFolder folder_;
    std::string target_ = folder_.File("settings.ini");
    std::string newFile_ = folder_.File("hpf1.tmp");
};

TEST_F(FileReplaceByRenames, NewFileTakesThePlaceOfTheOld)
{
    EXPECT_TRUE(FileReplace::MoveIntoPlaceByRenames(newFile_.c_str(), target_.c_str()));
    EXPECT_EQ("new contents", ScratchFolder::ReadBytes(target_));
    EXPECT_EQ(std::vector<std::string>{"settings.ini"}, folder_.Names());
}

TEST_F(FileReplaceByRenames, MissingTargetIsCreated)
{
    DeleteFileA(target_.c_str());
    EXPECT_TRUE(FileReplace::MoveIntoPlaceByRenames(newFile_.c_str(), target_.c_str()));
    EXPECT_EQ("new contents", ScratchFolder::ReadBytes(target_));
    EXPECT_EQ(std::vector<std::string>{"settings.ini"}, folder_.Names());
}

// The new file cannot be moved while another program holds it open: the old
// file must be back under its name, and nothing else of the attempt stays.
TEST_F(FileReplaceByRenames, FailedMoveLeavesTheOldFileInPlace)
{
    HANDLE held = CreateFileA(newFile_.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, held);
    EXPECT_FALSE(FileReplace::MoveIntoPlaceByRenames(newFile_.c_str(), target_.c_str()));
    CloseHandle(held);
    EXPECT_EQ("old contents", ScratchFolder::ReadBytes(target_));
    // The held file could not be deleted either; no set-aside copy is left.
    EXPECT_EQ((std::vector<std::string>{"hpf1.tmp", "settings.ini"}), folder_.Names());
}

// The old file cannot step aside: it stays as it was and the new file goes.
TEST_F(FileReplaceByRenames, HeldTargetStaysAsItWas)
{
    HANDLE held = CreateFileA(target_.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, held);
    EXPECT_FALSE(FileReplace::MoveIntoPlaceByRenames(newFile_.c_str(), target_.c_str()));
    CloseHandle(held);
    EXPECT_EQ("old contents", ScratchFolder::ReadBytes(target_));
    EXPECT_EQ(std::vector<std::string>{"settings.ini"}, folder_.Names());
}

} // namespace

// What a save keeps of the file it replaces, on the real platform: its hidden
// and system marks and its short name, on each road the Windows families take
// (ReplaceFileA from Windows 2000 on, MoveFileExA on NT 4.0, renames alone on
// Windows 9x), and the old file whole when another program holds it.
#include "FileReplace.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "FaultyFileCalls.h"
#include "ScratchFolder.h"

namespace {

struct Road {
    const char* name;
    bool lackReplace;
    bool lackMoveReplacing;
};

const Road kRoads[] = {
    {"ReplaceFileA (Windows 2000 on)", false, false},
    {"MoveFileExA (NT 4.0)", true, false},
    {"renames alone (Windows 9x)", true, true},
};

class FileReplaceKeeps : public ::testing::Test {
protected:
    void Play(const Road& road)
    {
        calls_.Reset();
        calls_.LackReplace(road.lackReplace);
        calls_.LackMoveReplacing(road.lackMoveReplacing);
    }

    bool Save(const std::string& bytes)
    {
        InstalledFileCalls installed(calls_);
        return FileReplace::WriteWhole(path_.c_str(), bytes.data(), bytes.size());
    }

    ScratchFolder folder_{"keeps"};
    // A long name, so that its short name is one the system made up.
    std::string path_ = folder_.File("console settings.ini");
    FaultyFileCalls calls_;
};

TEST_F(FileReplaceKeeps, MarksAndShortNameSurviveASave)
{
    const DWORD kMarks[] = {FILE_ATTRIBUTE_HIDDEN, FILE_ATTRIBUTE_SYSTEM,
                            FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE};
    for (const Road& road : kRoads) {
        for (const DWORD marks : kMarks) {
            SCOPED_TRACE(std::string(road.name) + ", marks " + std::to_string(marks));
            ScratchFolder::WriteBytes(path_, "[Settings]\r\nAutoMin\t= 1\r\n");
            ASSERT_TRUE(SetFileAttributesA(path_.c_str(), marks));
            char shortBefore[MAX_PATH] = "";
            ASSERT_NE(0u, GetShortPathNameA(path_.c_str(), shortBefore, MAX_PATH));

            Play(road);
            ASSERT_TRUE(Save("[Settings]\r\nAutoMin\t= 0\r\n"));

            EXPECT_EQ("[Settings]\r\nAutoMin\t= 0\r\n", ScratchFolder::ReadBytes(path_));
            const DWORD kept = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_READONLY;
            EXPECT_EQ(marks & kept, GetFileAttributesA(path_.c_str()) & kept);
            char shortAfter[MAX_PATH] = "";
            ASSERT_NE(0u, GetShortPathNameA(path_.c_str(), shortAfter, MAX_PATH));
            EXPECT_STREQ(shortBefore, shortAfter);
            EXPECT_EQ(std::vector<std::string>{"console settings.ini"}, folder_.Names());
            SetFileAttributesA(path_.c_str(), FILE_ATTRIBUTE_NORMAL);
        }
    }
}

// A read-only file is refused on every road, as the plain write refuses it.
TEST_F(FileReplaceKeeps, AReadOnlyFileIsRefused)
{
    for (const Road& road : kRoads) {
        SCOPED_TRACE(road.name);
        ScratchFolder::WriteBytes(path_, "old");
        ASSERT_TRUE(SetFileAttributesA(path_.c_str(), FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN));
        Play(road);
        EXPECT_FALSE(Save("new"));
        EXPECT_EQ(FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN,
                  GetFileAttributesA(path_.c_str()) & ~static_cast<DWORD>(FILE_ATTRIBUTE_ARCHIVE));
        SetFileAttributesA(path_.c_str(), FILE_ATTRIBUTE_NORMAL);
        EXPECT_EQ("old", ScratchFolder::ReadBytes(path_));
        EXPECT_EQ(std::vector<std::string>{"console settings.ini"}, folder_.Names());
    }
}

// Another program holds the file open, reading it: the save fails on every
// road, the file stays whole, and nothing of the attempt is left.
TEST_F(FileReplaceKeeps, AFileHeldByAnotherProgramStaysWhole)
{
    for (const Road& road : kRoads) {
        SCOPED_TRACE(road.name);
        ScratchFolder::WriteBytes(path_, "old");
        HANDLE held = CreateFileA(path_.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
        ASSERT_NE(INVALID_HANDLE_VALUE, held);
        Play(road);
        const bool saved = Save("new");
        CloseHandle(held);
        EXPECT_FALSE(saved);
        EXPECT_EQ("old", ScratchFolder::ReadBytes(path_));
        EXPECT_EQ(std::vector<std::string>{"console settings.ini"}, folder_.Names());
    }
}

}  // namespace

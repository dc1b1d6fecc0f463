// What the save relies on from the real file calls, on each platform: a new
// file is never an existing one, a listing keeps to its prefix, an existing
// file is opened without being made or cut, a read leaves the file free, and
// each failure comes back as the error the save tells apart.
#include "SystemFileCalls.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ScratchFolder.h"

namespace {

using Error = FileCalls::Error;

class SystemFileCallsTest : public ::testing::Test {
protected:
    std::string Path(const std::string& name) const { return folder_.File(name); }
    std::string Bytes(const std::string& name) const { return ScratchFolder::ReadBytes(Path(name)); }

    FileCalls& calls_ = SystemFileCalls::Instance();
    ScratchFolder folder_{"calls"};
};

TEST_F(SystemFileCallsTest, AListingHoldsJustTheNamesThatBeginWithThePrefix)
{
    for (const char* name : {"live.ini", "live.ini.new-1a2b", "live.ini.old-3c4d", "live.inf", "other.ini.new-1"})
        folder_.Write(name, "x");
    const struct {
        const char* prefix;
        std::vector<std::string> names;
    } cases[] = {
        {"live.ini.", {"live.ini.new-1a2b", "live.ini.old-3c4d"}},
        {"live.in", {"live.inf", "live.ini", "live.ini.new-1a2b", "live.ini.old-3c4d"}},
        {"missing.", {}},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.prefix);
        std::vector<std::string> names = {"left from before"};
        // No name that matches is an empty list, not a failure.
        ASSERT_EQ(Error::None, calls_.ListNames(folder_.Path(), each.prefix, &names));
        std::sort(names.begin(), names.end());
        EXPECT_EQ(each.names, names);
    }
}

TEST_F(SystemFileCallsTest, ANewFileIsNeverOneThatIsThere)
{
    folder_.Write("taken", "old bytes");
    FileCalls::Handle file = 0;
    EXPECT_EQ(Error::Exists, calls_.CreateNew(Path("taken").c_str(), &file));
    EXPECT_EQ(FileCalls::kNoHandle, file);
    EXPECT_EQ("old bytes", Bytes("taken"));

    ASSERT_EQ(Error::None, calls_.CreateNew(Path("free").c_str(), &file));
    ASSERT_NE(FileCalls::kNoHandle, file);
    EXPECT_EQ(Error::None, calls_.Write(file, "new", 3));
    EXPECT_EQ(Error::None, calls_.Close(file));
    EXPECT_EQ("new", Bytes("free"));
}

TEST_F(SystemFileCallsTest, AnExistingFileIsOpenedWithoutBeingMadeOrCut)
{
    FileCalls::Handle file = 0;
    EXPECT_EQ(Error::NotFound, calls_.OpenExisting(Path("missing").c_str(), &file));
    EXPECT_EQ(FileCalls::kNoHandle, file);
    EXPECT_FALSE(ScratchFolder::Exists(Path("missing")));

    folder_.Write("settings", "abcdef");
    ASSERT_EQ(Error::None, calls_.OpenExisting(Path("settings").c_str(), &file));
    ASSERT_EQ(Error::None, calls_.Write(file, "XY", 2));
    ASSERT_EQ(Error::None, calls_.Flush(file));
    EXPECT_EQ("XYcdef", Bytes("settings"));
    // Cut where the new contents end, wherever the last write left off.
    ASSERT_EQ(Error::None, calls_.Write(file, "Z", 1));
    ASSERT_EQ(Error::None, calls_.Truncate(file, 2));
    EXPECT_EQ(Error::None, calls_.Close(file));
    EXPECT_EQ("XY", Bytes("settings"));
}

TEST_F(SystemFileCallsTest, AReadGivesEveryByteAndLeavesTheFileFree)
{
    // Larger than one read, so that the loop's joins show.
    std::string large;
    for (int i = 0; i < 40000; ++i) large += static_cast<char>('a' + i % 26);
    folder_.Write("large", large);
    std::string bytes = "left from before";
    ASSERT_EQ(Error::None, calls_.ReadAll(Path("large").c_str(), &bytes));
    EXPECT_EQ(large, bytes);
    // A handle left open would keep the file from being moved or deleted on Windows.
    EXPECT_EQ(Error::None, calls_.Move(Path("large").c_str(), Path("moved").c_str()));
    EXPECT_EQ(Error::None, calls_.Delete(Path("moved").c_str()));

    EXPECT_EQ(Error::NotFound, calls_.ReadAll(Path("missing").c_str(), &bytes));
    EXPECT_TRUE(bytes.empty());
}

TEST_F(SystemFileCallsTest, FactsTellFilesFoldersAndReadOnlyMarksApart)
{
    folder_.Write("plain", "x");
    folder_.Write("locked", "x");
    ScratchFolder::SetReadOnly(Path("locked"), true);
    ScratchFolder inner("calls-folder");
    const struct {
        std::string path;
        Error error;
        bool exists, regular, readOnly;
    } cases[] = {
        {Path("plain"), Error::None, true, true, false},
        {Path("locked"), Error::None, true, true, true},
        {inner.Path().substr(0, inner.Path().size() - 1), Error::None, true, false, false},
        {Path("missing"), Error::NotFound, false, false, false},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.path);
        FileCalls::Facts facts;
        facts.exists = facts.regular = facts.readOnly = true;
        EXPECT_EQ(each.error, calls_.GetFacts(each.path.c_str(), &facts));
        EXPECT_EQ(each.exists, facts.exists);
        EXPECT_EQ(each.regular, facts.regular);
        EXPECT_EQ(each.readOnly, facts.readOnly);
    }
    ScratchFolder::SetReadOnly(Path("locked"), false);
}

TEST_F(SystemFileCallsTest, APlainMoveNeverReplacesAndTheReplacingOneDoes)
{
    folder_.Write("from", "new");
    folder_.Write("to", "old");
    EXPECT_EQ(Error::Exists, calls_.Move(Path("from").c_str(), Path("to").c_str()));
    EXPECT_EQ("new", Bytes("from"));
    EXPECT_EQ("old", Bytes("to"));

    EXPECT_EQ(Error::None, calls_.MoveReplacing(Path("from").c_str(), Path("to").c_str()));
    EXPECT_FALSE(ScratchFolder::Exists(Path("from")));
    EXPECT_EQ("new", Bytes("to"));

    EXPECT_EQ(Error::None, calls_.Move(Path("to").c_str(), Path("free").c_str()));
    EXPECT_FALSE(ScratchFolder::Exists(Path("to")));
    EXPECT_EQ("new", Bytes("free"));
}

TEST_F(SystemFileCallsTest, WorkThroughNoFileFails)
{
    // What the save writes must never count as written when the system refused it.
    EXPECT_NE(Error::None, calls_.Write(FileCalls::kNoHandle, "x", 1));
    EXPECT_NE(Error::None, calls_.Truncate(FileCalls::kNoHandle, 0));
    EXPECT_NE(Error::None, calls_.Flush(FileCalls::kNoHandle));
}

TEST_F(SystemFileCallsTest, AFailedDeleteSaysWhy)
{
    EXPECT_EQ(Error::NotFound, calls_.Delete(Path("missing").c_str()));
    EXPECT_EQ(Error::NotFound, calls_.Delete(Path("no folder/missing").c_str()));
}

}  // namespace

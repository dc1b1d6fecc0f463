// The rename list that Windows 9x carries out at its next start: what a write
// adds to its text, and that a write failed or cut off at any file call leaves
// the old list or the complete new one. Runs natively and under Wine.
#include "RenameList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FaultyFileCalls.h"
#include "FileReplace.h"
#include "ScratchFolder.h"

namespace {

using Entry = RenameList::Entry;
using Error = FileCalls::Error;

// Each case compares the whole text byte for byte, so it also shows what must not change:
// comments, blank lines, other sections and their own style of line end, such as the bare "\n"
// after [after].
TEST(RenameListText, EntriesJoinTheListAndEverythingElseKeepsItsBytes)
{
    const Entry kMain{"C:\\Program Files\\Haldrex\\scan.dll.zelpnd", "C:\\Program Files\\Haldrex\\scan.dll"};
    const Entry kSystem{"C:\\WINDOWS\\SYSTEM\\tethra.dll.zelpnd", "C:\\WINDOWS\\SYSTEM\\tethra.dll"};
    const struct {
        const char* name;
        std::string before;
        std::vector<Entry> entries;
        std::string after;
    } cases[] = {
        {"no file yet", "", {kMain},
         "[rename]\r\nC:\\Program Files\\Haldrex\\scan.dll.zelpnd=C:\\Program Files\\Haldrex\\scan.dll\r\n"},
        {"another section without a last line end", "[other]\r\nNUL=C:\\x.tmp", {kSystem},
         "[other]\r\nNUL=C:\\x.tmp\r\n[rename]\r\nC:\\WINDOWS\\SYSTEM\\tethra.dll.zelpnd=C:\\WINDOWS\\SYSTEM\\tethra.dll\r\n"},
        {"after the section's last entry, before its blank line and the next section",
         "[Rename]\r\nNUL=C:\\old.tmp\r\n\r\n[after]\nkeep = this\n", {kSystem, kMain},
         "[Rename]\r\nNUL=C:\\old.tmp\r\nC:\\WINDOWS\\SYSTEM\\tethra.dll.zelpnd=C:\\WINDOWS\\SYSTEM\\tethra.dll\r\n"
         "C:\\Program Files\\Haldrex\\scan.dll.zelpnd=C:\\Program Files\\Haldrex\\scan.dll\r\n"
         "\r\n[after]\nkeep = this\n"},
        {"a source listed already, in other letter case, is rewritten where it stands",
         "[rename]\r\n c:\\windows\\system\\TETHRA.DLL.ZELPND = C:\\elsewhere\r\nNUL=C:\\old.tmp\r\n", {kSystem},
         "[rename]\r\nC:\\WINDOWS\\SYSTEM\\tethra.dll.zelpnd=C:\\WINDOWS\\SYSTEM\\tethra.dll\r\nNUL=C:\\old.tmp\r\n"},
        {"a comment that names the source is no entry",
         "[rename]\r\n;C:\\WINDOWS\\SYSTEM\\tethra.dll.zelpnd=x\r\n", {kSystem},
         "[rename]\r\n;C:\\WINDOWS\\SYSTEM\\tethra.dll.zelpnd=x\r\n"
         "C:\\WINDOWS\\SYSTEM\\tethra.dll.zelpnd=C:\\WINDOWS\\SYSTEM\\tethra.dll\r\n"},
        {"a source listed already behind tabs is rewritten",
         "[rename]\r\n\tC:\\WINDOWS\\SYSTEM\\tethra.dll.zelpnd\t=C:\\elsewhere\r\n", {kSystem},
         "[rename]\r\nC:\\WINDOWS\\SYSTEM\\tethra.dll.zelpnd=C:\\WINDOWS\\SYSTEM\\tethra.dll\r\n"},
        {"the section's last line without a line end, followed", "[rename]\r\nNUL=C:\\a", {kSystem},
         "[rename]\r\nNUL=C:\\a\r\nC:\\WINDOWS\\SYSTEM\\tethra.dll.zelpnd=C:\\WINDOWS\\SYSTEM\\tethra.dll\r\n"},
        {"a rewritten last line gets its line end", "[rename]\r\nNUL=C:\\a", {{"NUL", "C:\\b"}},
         "[rename]\r\nNUL=C:\\b\r\n"},
        {"only the first section of the name is used", "[rename]\r\n[rename]\r\nNUL=C:\\a\r\n", {kSystem},
         "[rename]\r\nC:\\WINDOWS\\SYSTEM\\tethra.dll.zelpnd=C:\\WINDOWS\\SYSTEM\\tethra.dll\r\n"
         "[rename]\r\nNUL=C:\\a\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string after;
        EXPECT_TRUE(RenameListText::WithEntries(c.before, c.entries, &after));
        EXPECT_EQ(c.after, after);
    }
}

// One bad entry must not cost the others: the call returns false, yet the text it hands back holds
// each entry that can be written.
TEST(RenameListText, AnEntryThatIsNoLineOfTheListIsLeftOut)
{
    const Entry kGood{"C:\\a.dll.zelpnd", "C:\\a.dll"};
    // Besides the "=", these are a line break in the source or the target, which would add lines
    // of its own, an empty side, and a leading blank, which reading a key ignores, as the case
    // with " c:\\windows" above shows.
    const Entry kBad[] = {
        {"C:\\a=b.dll.zelpnd", "C:\\a=b.dll"},  // read back, the key would end at the "="
        {"C:\\a.dll.zelpnd\r\nNUL", "C:\\x"},
        {"C:\\a.dll.zelpnd", "C:\\a.dll\n[boot]"},
        {"", "C:\\a.dll"},
        {"C:\\a.dll.zelpnd", ""},
        {" C:\\a.dll.zelpnd", "C:\\a.dll"},
    };
    for (const Entry& bad : kBad) {
        SCOPED_TRACE(bad.first + " -> " + bad.second);
        std::string after;
        // The bad entry goes first, so a writer that gave up at the first failure would lose kGood
        // and fail here.
        EXPECT_FALSE(RenameListText::WithEntries("[rename]\r\n", {bad, kGood}, &after));
        EXPECT_EQ("[rename]\r\nC:\\a.dll.zelpnd=C:\\a.dll\r\n", after);
    }
}

// One set of file calls the system offers. cutLeavesGap tells whether a write cut off halfway may
// leave no file under the list's name.
struct Road {
    const char* name;
    bool lackReplace;
    bool lackMoveReplacing;
    bool cutLeavesGap;
};

// The order matters: a later test takes the road with renames only as kRoads[0].
const Road kRoads[] = {
    {"renames only, as on Windows 9x", true, true, true},
    {"this system's replace", false, false, false},
};

// Gives each test a folder with one list in it and file calls that can be made to fail, or to stop
// the run, at a chosen call.
class RenameListFaults : public ::testing::Test {
protected:
    void Play(const Road& road)
    {
        // Starts from a clean state, so that neither the count nor the fault of the write before
        // carries over into this one.
        calls_.Reset();
        calls_.LackReplace(road.lackReplace);
        calls_.LackMoveReplacing(road.lackMoveReplacing);
    }

    // Add's result, or true when the run ended before Add could answer.
    bool AddEntry(const Entry& entry)
    {
        // Lives for this one call, so only the file calls of Add are counted and hit by the fault,
        // not the test's own reads and writes.
        InstalledFileCalls installed(calls_);
        try {
            return list_.Add({entry});
        } catch (const FaultyFileCalls::RunEnded&) {
            return true;
        }
    }

    ScratchFolder folder_{"rename-list"};
    // Must stay below folder_, because members are initialised in the order of their declaration
    // and the path comes from the folder.
    RenameList list_{folder_.File("qxinit.ini")};
    FaultyFileCalls calls_;
};

TEST_F(RenameListFaults, EveryCallOfAWriteFailedOrCutOff)
{
    const std::string kOldList = "[boot]\r\nkeep=1\r\n[rename]\r\nC:\\old.dll.zelpnd=C:\\old.dll\r\n";
    const Entry kEntry{"C:\\Program Files\\Haldrex\\new.dll.zelpnd", "C:\\Program Files\\Haldrex\\new.dll"};
    const std::string kNewList = kOldList + kEntry.first + "=" + kEntry.second + "\r\n";
    const Entry kNext{"C:\\next.dll.zelpnd", "C:\\next.dll"};
    const Error kErrors[] = {Error::AccessDenied, Error::DiskFull, Error::SharingViolation, Error::NotFound};

    for (const Road& road : kRoads) {
        SCOPED_TRACE(road.name);
        bool reached = true;
        for (int call = 1; reached; ++call) {
            ASSERT_LT(call, 100) << "a write that never ends";
            reached = false;
            // The four errors, then the end of the run, then a power cut.
            for (int fault = 0; fault <= 5; ++fault) {
                const bool endRun = fault >= 4;
                SCOPED_TRACE((fault == 5 ? std::string("power cut")
                                         : endRun ? std::string("end of the run") : "error " + std::to_string(fault)) +
                             " at call " + std::to_string(call));
                ScratchFolder::WriteBytes(list_.Path(), kOldList);
                Play(road);
                if (fault == 5)
                    calls_.CutPowerAt(call);
                else if (endRun)
                    calls_.EndRunAt(call);
                else
                    calls_.FailAt(call, kErrors[fault]);
                const bool added = AddEntry(kEntry);
                if (calls_.Calls() < call) continue;
                reached = true;
                SCOPED_TRACE(calls_.Log());

                if (!ScratchFolder::Exists(list_.Path())) {
                    // Only a cut between the two renames of Windows 9x frees the name;
                    // the old list lies beside it, whole.
                    EXPECT_TRUE(endRun && road.cutLeavesGap);
                    EXPECT_TRUE(FileReplace::FinishInterrupted(list_.Path().c_str()));
                }
                const std::string bytes = ScratchFolder::ReadBytes(list_.Path());
                EXPECT_TRUE(bytes == kOldList || bytes == kNewList) << bytes;
                if (!endRun) {
                    EXPECT_EQ(bytes == kNewList, added);
                }

                // The next write keeps every entry and leaves only the list.
                const bool hadEntry = bytes == kNewList;
                ScratchFolder::WriteBytes(list_.Path(), bytes);
                Play(road);
                ASSERT_TRUE(AddEntry(kNext));
                // A power cut right after the write keeps it.
                calls_.CutPowerNow();
                EXPECT_EQ((hadEntry ? kNewList : kOldList) + kNext.first + "=" + kNext.second + "\r\n",
                          ScratchFolder::ReadBytes(list_.Path()));
                EXPECT_EQ(std::vector<std::string>{"qxinit.ini"}, folder_.Names());
            }
        }
    }
}

// A write cut off between the renames of Windows 9x, and the list not put back
// before the next write: that write finds the old list beside and keeps it.
TEST_F(RenameListFaults, TheNextWriteKeepsAListThatACutLeftBeside)
{
    const std::string kOldList = "[rename]\r\nC:\\old.dll.zelpnd=C:\\old.dll\r\n";
    const Road& renamesOnly = kRoads[0];
    int gaps = 0;
    // Moves the cut forward one call at a time; the limit of 100 only keeps the loop finite.
    for (int call = 1; call < 100; ++call) {
        ScratchFolder::WriteBytes(list_.Path(), kOldList);
        Play(renamesOnly);
        calls_.EndRunAt(call);
        AddEntry({"C:\\lost.dll.zelpnd", "C:\\lost.dll"});
        // The write finished before the cut came, so all its calls have been tried.
        if (!calls_.Ended()) break;
        // The list still has its name; only the cuts that leave it missing matter here.
        if (ScratchFolder::Exists(list_.Path())) continue;
        ++gaps;
        Play(renamesOnly);
        // Add is called without FinishInterrupted, so it must find the old list by itself instead
        // of starting an empty one.
        ASSERT_TRUE(AddEntry({"C:\\next.dll.zelpnd", "C:\\next.dll"}));
        EXPECT_EQ(kOldList + "C:\\next.dll.zelpnd=C:\\next.dll\r\n", ScratchFolder::ReadBytes(list_.Path()));
        EXPECT_EQ(std::vector<std::string>{"qxinit.ini"}, folder_.Names());
    }
    // Just one cut point leaves the name free. Zero would mean that the checks in the loop never
    // ran.
    EXPECT_EQ(1, gaps);
}

}  // namespace

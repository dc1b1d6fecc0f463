// A settings save under every fault: each file call of a save in turn fails
// with each error the platform gives, or the run ends at it, with or without
// the loss of what was not flushed or whose folder was not. After each the
// file holds exactly the old or the new bytes, the save answers failure
// exactly when the new bytes are not there, a save that answered success
// keeps them through a power cut right after it, and the next save leaves
// nothing of the attempt behind. Runs natively (POSIX calls) and under Wine
// (Win32).
#include "FileReplace.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "FaultyFileCalls.h"
#include "ProfileFile.h"
#include "ScratchFolder.h"

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace {

using Error = FileCalls::Error;

#ifndef _WIN32
// The old file's own mode, which no new file is made with by itself: the new
// bytes must come with it, or not at all.
const mode_t kOldMode = 0640;

void GiveOldMode(const std::string& path) { ASSERT_EQ(0, chmod(path.c_str(), kOldMode)); }

unsigned ModeOf(const std::string& path)
{
    struct stat status;
    return stat(path.c_str(), &status) == 0 ? static_cast<unsigned>(status.st_mode & 07777) : 0u;
}
#endif

const char kOldSettings[] =
    "; Console settings\r\n"
    "[Settings]\r\n"
    "AutoMin\t= 1\r\n"
    "FirstTime\t= 0\r\n"
    "Plugin0000\t= scanner.dll\r\n"
    "\r\n"
    "[LangSupport]\r\n"
    "IDS_TRAY_EXIT\t= \"&Exit\"\r\n";

// How the system under the save behaves.
struct Road {
    const char* name;
    bool lackReplace;        // no ReplaceFileA (NT 4.0)
    bool lackMoveReplacing;  // no MoveFileExA either (Windows 9x)
    bool refuseNewFiles;     // a folder where the user may not add files
    bool replaceHalfWay;     // ReplaceFileA leaves the old file at the backup name
    // A cut may fall where the file's name is free for a moment (the two
    // renames of Windows 9x) or the file half written (the write in place).
    bool cutLeavesGap;
    bool cutMixes;
};

const Road kRoads[] = {
    {"this system's replace", false, false, false, false, false, false},
#ifdef _WIN32
    {"no ReplaceFileA, as on NT 4.0", true, false, false, false, false, false},
#endif
    {"renames only, as on Windows 9x", true, true, false, false, true, false},
    {"ReplaceFileA stops half way", false, false, false, true, true, false},
    {"a folder that takes no new file", false, false, true, false, false, true},
};

struct Fault {
    const char* name;
    bool endRun;
    bool powerCut;  // the run ends, unflushed bytes and name changes are lost
    int keptChanges;  // of the name changes since the last folder flush, those the journal still wrote
    Error error;
};

const Fault kFaults[] = {
    {"access denied", false, false, 0, Error::AccessDenied},
    {"disk full", false, false, 0, Error::DiskFull},
    {"sharing violation", false, false, 0, Error::SharingViolation},
    {"path not found", false, false, 0, Error::NotFound},
    {"end of the run", true, false, 0, Error::None},
    {"power cut", true, true, 0, Error::None},
    {"power cut, one name change written", true, true, 1, Error::None},
    {"power cut, two name changes written", true, true, 2, Error::None},
    {"power cut, three name changes written", true, true, 3, Error::None},
};

class FileReplaceFaults : public ::testing::Test {
protected:
    // Loads the file, changes it as a program does and saves it through calls.
    // Answers Save's result, or 1 when the run ended before Save could answer.
    int ChangeAndSave(const char* value, FaultyFileCalls& calls)
    {
        ProfilePtr profile(ProfileFile::Load(path_.c_str()));
        EXPECT_TRUE(profile);
        EXPECT_EQ(1, ProfileFile::SetValue(profile.get(), "Settings", "Country", value, "%s"));
        EXPECT_EQ(1, ProfileFile::SetValue(profile.get(), "Settings", "AutoMin", "0", "%s"));
        InstalledFileCalls installed(calls);
        try {
            return ProfileFile::Save(profile.get());
        } catch (const FaultyFileCalls::RunEnded&) {
            return 1;
        }
    }

    void PlayRoad(FaultyFileCalls& calls, const Road& road)
    {
        calls.Reset();
        calls.LackReplace(road.lackReplace);
        calls.LackMoveReplacing(road.lackMoveReplacing);
        calls.RefuseNewFiles(road.refuseNewFiles);
        calls.StopReplaceHalfWay(road.replaceHalfWay);
    }

    // The bytes a save without faults writes on this road, as a power cut
    // right after it leaves them.
    std::string NewBytes(const Road& road)
    {
        ScratchFolder::WriteBytes(path_, kOldSettings);
        FaultyFileCalls calls;
        PlayRoad(calls, road);
        EXPECT_EQ(0, ChangeAndSave("Italy", calls));
        calls.CutPowerNow();
        return ScratchFolder::ReadBytes(path_);
    }

    ScratchFolder folder_{"save-faults"};
    std::string path_ = folder_.File("tolvane.ini");
};

TEST_F(FileReplaceFaults, EveryCallOfASaveFailedOrCutOff)
{
    for (const Road& road : kRoads) {
        SCOPED_TRACE(road.name);
        const std::string newBytes = NewBytes(road);
        ASSERT_NE(kOldSettings, newBytes);
        FaultyFileCalls calls;
        bool reached = true;
        for (int call = 1; reached; ++call) {
            ASSERT_LT(call, 100) << "a save that never ends";
            reached = false;
            for (const Fault& fault : kFaults) {
                // A cut while the bytes go into the file itself can mix them.
                if (fault.endRun && road.cutMixes) continue;
                SCOPED_TRACE(std::string(fault.name) + " at call " + std::to_string(call));
                ScratchFolder::WriteBytes(path_, kOldSettings);
#ifndef _WIN32
                GiveOldMode(path_);
#endif
                PlayRoad(calls, road);
                if (fault.powerCut)
                    calls.CutPowerAt(call, fault.keptChanges);
                else if (fault.endRun)
                    calls.EndRunAt(call);
                else
                    calls.FailAt(call, fault.error);
                const int saved = ChangeAndSave("Italy", calls);
                if (calls.Calls() < call) continue;
                reached = true;
                SCOPED_TRACE(calls.Log());

                if (fault.endRun && (road.cutLeavesGap || fault.powerCut) && !ScratchFolder::Exists(path_)) {
                    // Cut between two renames, or a power cut that kept the first
                    // of them: the old file lies beside, complete, and takes its
                    // name again before anyone reads it.
                    EXPECT_TRUE(FileReplace::FinishInterrupted(path_.c_str()));
                    EXPECT_EQ(kOldSettings, ScratchFolder::ReadBytes(path_));
                }
                const std::string bytes = ScratchFolder::ReadBytes(path_);
                EXPECT_TRUE(bytes == kOldSettings || bytes == newBytes) << bytes;
                if (!fault.endRun) {
                    EXPECT_EQ(bytes == newBytes, saved == 0);
                }
                // A save that answered success keeps its bytes through a power cut
                // right after it; unless the flush of the folder was what failed,
                // and the renames last only when the system writes the folder.
                if (!fault.endRun && saved == 0 && calls.CallAt(call).compare(0, 11, "FlushFolder") != 0) {
                    calls.CutPowerNow();
                    EXPECT_EQ(newBytes, ScratchFolder::ReadBytes(path_)) << "after a power cut";
                }
#ifndef _WIN32
                // A save that the system tells, at its first call, that the file
                // is not there makes a new file, with a new file's mode.
                const bool toldMissing = call == 1 && fault.error == Error::NotFound;
                if (!toldMissing) {
                    EXPECT_EQ(static_cast<unsigned>(kOldMode), ModeOf(path_));
                }
#endif

                // The next save succeeds, keeps its bytes through a power cut right
                // after it, and leaves only the file.
                PlayRoad(calls, road);
                ASSERT_EQ(0, ChangeAndSave("Spain", calls));
                calls.CutPowerNow();
                EXPECT_NE(std::string::npos, ScratchFolder::ReadBytes(path_).find("Country\t= Spain\r\n"));
                EXPECT_EQ(std::vector<std::string>{"tolvane.ini"}, folder_.Names());
            }
        }
    }
}

// Only files of the save's own naming, for the same file, go.
TEST_F(FileReplaceFaults, AStaleFileIsRemovedOnlyWhenItIsThisSavesOwn)
{
    ScratchFolder::WriteBytes(path_, kOldSettings);
    const struct {
        const char* name;
        bool removed;
    } cases[] = {
        {"tolvane.ini.0000002a00000001.hxnew", true},
        {"tolvane.ini.0000002a00000002.hxold", true},
        {"tolvane.ini.bak", false},
        {"tolvane.ini.0000002a.hxnew", false},
        {"tolvane.ini.0000002a0000000g.hxnew", false},
        {"tolvane.ini.0000002a00000001.hxnew.txt", false},
        {"tolvane.ini.0000002a00000001f.hxnew", false},
        {"tolvane.ini.0000002a00000001.hxbak", false},
        {"tolvane.ini.0000002A000000AA.hxnew", false},
        {"live.ini.0000002a00000001.hxnew", false},
        {"xtolvane.ini.0000002a00000001.hxnew", false},
#ifdef _WIN32
        // The file system ignores case, and another program may spell the name otherwise.
        {"TOLVANE.INI.0000002a00000003.HXNEW", true},
#else
        {"TOLVANE.INI.0000002a00000003.hxnew", false},
#endif
    };
    std::vector<std::string> kept{"tolvane.ini"};
    for (const auto& c : cases) {
        ScratchFolder::WriteBytes(folder_.File(c.name), "stale");
        if (!c.removed) kept.push_back(c.name);
    }
    std::sort(kept.begin(), kept.end());
    FaultyFileCalls calls;
    ASSERT_EQ(0, ChangeAndSave("Italy", calls));
    EXPECT_EQ(kept, folder_.Names());
}

}  // namespace

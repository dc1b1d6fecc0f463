// fernix's record of what it stopped, in live.ini beside the updater's keys:
// written, saved and read back as the next run finds it, a shorter record over
// a longer one, what a hand-edited record reads as, and as whom each module was
// to come back.
#include "StoppedRecord.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ProfileFile.h"
#include "ScratchFolder.h"

namespace {

using Recorded = RestartIdentity::Recorded;

const char kUpdaterSettings[] =
    "; written by the updater\r\n[Settings]\r\nProducts=1\r\nPathToProd0=\"C:\\Program Files\\Haldrex\"\r\n"
    "Serv0000=haldrexsvc.exe\r\n";

class StoppedRecordTest : public ::testing::Test {
protected:
    void Write(const std::string& bytes) { ScratchFolder::WriteBytes(path_, bytes); }
    std::string Read() const { return ScratchFolder::ReadBytes(path_); }
    // Writes the record into the file on disk, as fernix does before a stop.
    void Store(const StoppedRecord& record)
    {
        ProfilePtr profile(ProfileFile::Load(path_.c_str()));
        ASSERT_TRUE(profile);
        ASSERT_TRUE(record.Write(profile.get()));
        ASSERT_EQ(0, ProfileFile::Save(profile.get()));
    }
    // What the next run finds.
    StoppedRecord Load() const
    {
        ProfilePtr profile(ProfileFile::Load(path_.c_str()));
        return StoppedRecord::Read(profile.get());
    }

    ScratchFolder folder_;
    std::string path_ = folder_.File("live.ini");
};

StoppedRecord Services(const std::vector<std::string>& services, const std::vector<std::string>& modules = {})
{
    StoppedRecord record;
    for (const std::string& path : services)
        record.AddService(path);
    for (const std::string& path : modules)
        record.AddModule(path, Recorded::AsReplacer);
    return record;
}

TEST_F(StoppedRecordTest, SavedRecordReadsBackAndLeavesTheUpdatersKeysAlone)
{
    Write(kUpdaterSettings);
    const StoppedRecord record =
        Services({"C:\\Program Files\\Haldrex\\a svc.exe", "C:\\Haldrex\\b.exe"}, {"c:\\haldrex\\tolvane.exe"});
    Store(record);

    const StoppedRecord found = Load();
    EXPECT_EQ(record.Services(), found.Services());
    EXPECT_EQ(record.Modules(), found.Modules());
    const std::vector<std::string> startOrder = {"C:\\Haldrex\\b.exe", "C:\\Program Files\\Haldrex\\a svc.exe"};
    EXPECT_EQ(startOrder, found.ServicesInStartOrder());
    // The updater's part of the file is untouched, byte for byte.
    const std::string bytes = Read();
    EXPECT_EQ(kUpdaterSettings, bytes.substr(0, sizeof(kUpdaterSettings) - 1));
    EXPECT_NE(std::string::npos, bytes.find("[Stopped]"));
}

TEST_F(StoppedRecordTest, ShorterOrEmptyRecordLeavesNothingStaleBehind)
{
    Write(kUpdaterSettings);
    Store(Services({"C:\\p\\s1.exe", "C:\\p\\s2.exe", "C:\\p\\s3.exe"}, {"c:\\p\\m1.exe", "c:\\p\\m2.exe"}));
    Store(Services({"C:\\p\\s4.exe"}));
    EXPECT_EQ(Services({"C:\\p\\s4.exe"}), Load());
    // Entries emptied earlier do not come back when a longer record follows.
    Store(Services({"C:\\p\\s5.exe", "C:\\p\\s6.exe"}));
    EXPECT_EQ(Services({"C:\\p\\s5.exe", "C:\\p\\s6.exe"}), Load());
    Store(StoppedRecord());
    EXPECT_TRUE(Load().Empty());
    EXPECT_EQ(std::string::npos, Read().find("s5.exe"));
    EXPECT_EQ(std::string::npos, Read().find("s6.exe"));
    EXPECT_EQ(std::string::npos, Read().find("m1.exe"));
    // A record of modules alone, in a file that never had a service key, is emptied as well.
    Write(kUpdaterSettings);
    Store(Services({}, {"c:\\p\\m3.exe"}));
    ASSERT_EQ(std::string::npos, Read().find("Service0000"));
    Store(StoppedRecord());
    EXPECT_TRUE(Load().Empty());
}

TEST_F(StoppedRecordTest, EmptyRecordWithoutOneBeforeKeepsTheFileAsItWas)
{
    Write(kUpdaterSettings);
    Store(StoppedRecord());
    EXPECT_EQ(kUpdaterSettings, Read());
    EXPECT_TRUE(StoppedRecord::Read(nullptr).Empty());
    EXPECT_FALSE(StoppedRecord().Write(nullptr));
}

// A value the profile cannot hold (a line end in it), among the services or
// the modules, makes the write answer failure.
TEST_F(StoppedRecordTest, AnEntryThatCannotBeStoredFailsTheWrite)
{
    Write(kUpdaterSettings);
    const StoppedRecord records[] = {Services({"C:\\p\\a.exe", "C:\\p\\b\n.exe"}),
                                     Services({"C:\\p\\a.exe"}, {"C:\\p\\m\r\n.exe"})};
    for (const StoppedRecord& record : records) {
        ProfilePtr profile(ProfileFile::Load(path_.c_str()));
        ASSERT_TRUE(profile);
        EXPECT_FALSE(record.Write(profile.get()));
    }
}

TEST_F(StoppedRecordTest, HandEditedRecordsReadAsTheirPlainEntries)
{
    const std::string tooLong = "C:\\" + std::string(StoppedRecord::kMaxPath, 'x') + ".exe";
    const struct {
        const char* name;
        std::string section;
        std::vector<std::string> services;
        std::vector<std::string> modules;
    } cases[] = {
        {"a gap ends the list", "Service0000=C:\\p\\a.exe\r\nService0002=C:\\p\\c.exe\r\n", {"C:\\p\\a.exe"}, {}},
        {"an empty value ends the list", "Module0000=c:\\p\\m.exe\r\nModule0001=\r\nModule0002=c:\\p\\n.exe\r\n",
         {}, {"c:\\p\\m.exe"}},
        {"a value too long for a path is skipped",
         "Service0000=" + tooLong + "\r\nService0001=C:\\p\\b.exe\r\n", {"C:\\p\\b.exe"}, {}},
        {"a path twice, in other letters, counts once",
         "Service0000=C:\\p\\a.exe\r\nService0001=c:\\P\\A.EXE\r\nService0002=C:\\p\\b.exe\r\n",
         {"C:\\p\\a.exe", "C:\\p\\b.exe"}, {}},
        {"a value shaped like a reference is a text", "Service0000=%Settings:Serv0000\r\n",
         {"%Settings:Serv0000"}, {}},
        {"keys of another section do not count", "", {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Write(std::string(kUpdaterSettings) + "[Stopped]\r\n" + c.section + "[Other]\r\nService0000=C:\\x.exe\r\n");
        const StoppedRecord found = Load();
        EXPECT_EQ(c.services, found.Services());
        EXPECT_EQ(c.modules, found.Modules());
    }
}

TEST(StoppedRecord, AddRefusesEmptyTooLongAndRepeatedPaths)
{
    StoppedRecord record;
    EXPECT_TRUE(record.AddModule("c:\\p\\m.exe", Recorded::AsReplacer));
    EXPECT_FALSE(record.AddModule("C:\\P\\M.EXE", Recorded::AsReplacer));
    EXPECT_TRUE(record.AddModule("c:\\p\\m.exe.old", Recorded::AsReplacer));  // the same start is another path
    EXPECT_FALSE(record.AddModule("", Recorded::AsReplacer));
    EXPECT_FALSE(record.AddService(std::string(StoppedRecord::kMaxPath, 'x')));
    EXPECT_TRUE(record.AddService("c:\\p\\m.exe"));  // a service list of its own
    StoppedRecord other;
    other.AddModule("c:\\p\\n.exe", Recorded::AsReplacer);
    other.AddModule("C:\\p\\M.exe", Recorded::AsReplacer);
    record.Merge(other);
    const std::vector<std::string> modules = {"c:\\p\\m.exe", "c:\\p\\m.exe.old", "c:\\p\\n.exe"};
    EXPECT_EQ(modules, record.Modules());
    // Records that differ in their modules alone differ.
    EXPECT_NE(Services({"c:\\p\\s.exe"}, {"c:\\p\\a.exe"}), Services({"c:\\p\\s.exe"}, {"c:\\p\\b.exe"}));
}

TEST(StoppedRecord, ListsStopGrowingAtTheirBound)
{
    StoppedRecord record;
    for (int n = 0; n < StoppedRecord::kMaxEntries; ++n)
        ASSERT_TRUE(record.AddService("C:\\p\\" + std::to_string(n) + ".exe"));
    EXPECT_FALSE(record.AddService("C:\\p\\one more.exe"));
    EXPECT_EQ(static_cast<size_t>(StoppedRecord::kMaxEntries), record.Services().size());
    EXPECT_TRUE(record.AddModule("C:\\p\\one more.exe", Recorded::AsReplacer));
}

// As whom each module was to come back is saved beside it and read back; an
// entry without it (a record of an older fernix) or with a text of another
// kind reads as not recorded, and a module listed twice keeps the stricter way.
TEST_F(StoppedRecordTest, TheWayEachModuleComesBackIsKeptBesideIt)
{
    Write(kUpdaterSettings);
    StoppedRecord record;
    record.AddModule("c:\\p\\user.exe", Recorded::AsReplacer);
    record.AddModule("c:\\p\\own.exe", Recorded::AsModuleToken);
    record.AddModule("c:\\p\\old.exe", Recorded::NotRecorded);
    Store(record);
    const StoppedRecord found = Load();
    EXPECT_EQ(record, found);
    ASSERT_EQ(3u, found.Modules().size());
    EXPECT_EQ(Recorded::AsReplacer, found.ModuleWay(0));
    EXPECT_EQ(Recorded::AsModuleToken, found.ModuleWay(1));
    EXPECT_EQ(Recorded::NotRecorded, found.ModuleWay(2));
    // A shorter record leaves no way of an older one to a module that has none.
    StoppedRecord shorter;
    shorter.AddModule("c:\\p\\user.exe", Recorded::AsReplacer);
    Store(shorter);
    EXPECT_EQ(std::string::npos, Read().find("=own"));

    const struct {
        const char* name;
        std::string section;
        std::vector<Recorded> ways;
    } cases[] = {
        {"an older record without ways", "Module0000=c:\\p\\a.exe\r\nModule0001=c:\\p\\b.exe\r\n",
         {Recorded::NotRecorded, Recorded::NotRecorded}},
        {"ways go by the key's number",
         "Module0000=c:\\p\\a.exe\r\nModuleAs0001=fernix\r\nModule0001=c:\\p\\b.exe\r\nModuleAs0000=own\r\n",
         {Recorded::AsModuleToken, Recorded::AsReplacer}},
        {"another text, another letter case, or an empty one", "Module0000=c:\\p\\a.exe\r\nModuleAs0000=Own\r\n"
         "Module0001=c:\\p\\b.exe\r\nModuleAs0001=\r\nModule0002=c:\\p\\c.exe\r\nModuleAs0002=fernix2\r\n",
         {Recorded::NotRecorded, Recorded::NotRecorded, Recorded::NotRecorded}},
        {"a module twice keeps the stricter way",
         "Module0000=c:\\p\\a.exe\r\nModuleAs0000=fernix\r\nModule0001=C:\\P\\A.EXE\r\nModuleAs0001=own\r\n"
         "Module0002=c:\\p\\b.exe\r\nModuleAs0002=own\r\nModule0003=c:\\p\\B.exe\r\nModuleAs0003=fernix\r\n"
         "Module0004=c:\\p\\c.exe\r\nModuleAs0004=fernix\r\nModule0005=c:\\p\\C.exe\r\n",
         {Recorded::AsModuleToken, Recorded::AsModuleToken, Recorded::NotRecorded}},
        {"a skipped path does not shift the ways",
         "Module0000=C:\\" + std::string(StoppedRecord::kMaxPath, 'x') + "\r\nModuleAs0000=fernix\r\n"
         "Module0001=c:\\p\\b.exe\r\nModuleAs0001=own\r\n",
         {Recorded::AsModuleToken}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Write(std::string(kUpdaterSettings) + "[Stopped]\r\n" + c.section);
        const StoppedRecord read = Load();
        ASSERT_EQ(c.ways.size(), read.Modules().size());
        for (size_t n = 0; n < c.ways.size(); ++n)
            EXPECT_EQ(c.ways[n], read.ModuleWay(n)) << n;
    }

    // Merging keeps the stricter way too.
    StoppedRecord signalled;
    signalled.AddModule("c:\\p\\a.exe", Recorded::AsModuleToken);
    StoppedRecord answered;
    answered.AddModule("c:\\p\\a.exe", Recorded::AsReplacer);
    answered.Merge(signalled);
    EXPECT_EQ(Recorded::AsModuleToken, answered.ModuleWay(0));
    EXPECT_NE(signalled, Services({}, {"c:\\p\\a.exe"}));
}

}  // namespace

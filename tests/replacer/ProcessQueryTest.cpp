// Each way taskvue queries processes, run on its own: Wine offers all three, while
// Windows 9x has only tool-help and NT 4.0 only the other two.
#include <gtest/gtest.h>
#include <windows.h>
#include <cstring>
#include <memory>
#include <string>
#include "ChildProcess.h"
#include "NativeProcessQuery.h"
#include "PsapiProcessQuery.h"
#include "ScratchFolder.h"
#include "StandinLogFile.h"
#include "SystemImageQuery.h"
#include "ToolhelpProcessQuery.h"

namespace {

struct Way {
    const char* name;
    std::unique_ptr<ProcessQuery> (*make)();
};

const Way kWays[] = {
    {"tool-help", [] { return std::unique_ptr<ProcessQuery>(new ToolhelpProcessQuery); }},
    {"process status library", [] { return std::unique_ptr<ProcessQuery>(new PsapiProcessQuery); }},
    {"native queries", [] { return std::unique_ptr<ProcessQuery>(new NativeProcessQuery); }},
};

TEST(ProcessQuery, EveryWayFindsProcessesAndTheirFullPaths)
{
    ScratchFolder scratch("process-query");
    const std::string name = "Pq_Probe_" + std::to_string(GetCurrentProcessId()) + ".exe";
    ASSERT_TRUE(scratch.CopyFromBuild("standin_module.exe", name));
    ChildProcess child;
    ASSERT_TRUE(child.Start(scratch.File(name), ""));
    ASSERT_TRUE(StandinLogFile(scratch.File("modules.log"))
                    .WaitFor("pq_probe_" + std::to_string(GetCurrentProcessId()) + ".exe", "start"));

    std::string upperName = name;
    CharUpperA(&upperName[0]);
    for (const Way& way : kWays) {
        std::unique_ptr<ProcessQuery> query = way.make();
        ASSERT_TRUE(query->IsAvailable()) << way.name;
        char path[MAX_PATH];
        std::memset(path, 'x', sizeof(path));
        ASSERT_TRUE(query->ProcessPath(child.Id(), path)) << way.name;
        EXPECT_EQ(0, lstrcmpiA(scratch.File(name).c_str(), path)) << way.name << ": " << path;
        // Only the file name counts, in any letter case.
        EXPECT_EQ(child.Id(), query->FindProcess(upperName.c_str())) << way.name;
    }

    child.Kill();
    for (const Way& way : kWays) {
        std::unique_ptr<ProcessQuery> query = way.make();
        char path[MAX_PATH] = "kept";
        EXPECT_FALSE(query->ProcessPath(child.Id(), path)) << way.name;
        EXPECT_STREQ("kept", path) << way.name;
        EXPECT_EQ(0u, query->FindProcess(name.c_str())) << way.name;
        EXPECT_EQ(0u, query->FindProcess("no-such-program-here.exe")) << way.name;
    }
}

}  // namespace

namespace {

// A process that writes another path into its loader list and its process
// parameters fools every way that asks the process itself; the system's own
// record, in either of its forms, still names the file it was started from.
TEST(ProcessQuery, OnlyTheSystemsRecordSeesThroughAClaimedPath)
{
    ScratchFolder scratch("process-claim");
    const std::string name = "Pq_Liar_" + std::to_string(GetCurrentProcessId()) + ".exe";
    const std::string claimed = "C:\\Haldrex\\tolvane.exe";
    ASSERT_TRUE(scratch.CopyFromBuild("standin_module.exe", name));
    ChildProcess child;
    ASSERT_TRUE(child.Start(scratch.File(name), "/claim:" + claimed));
    ASSERT_TRUE(StandinLogFile(scratch.File("modules.log"))
                    .WaitFor("pq_liar_" + std::to_string(GetCurrentProcessId()) + ".exe", "start"));

    for (const Way& way : kWays) {
        std::unique_ptr<ProcessQuery> query = way.make();
        char path[MAX_PATH] = "";
        ASSERT_TRUE(query->ProcessPath(child.Id(), path)) << way.name;
        EXPECT_STREQ(claimed.c_str(), path) << way.name << " believes the process";
    }
    for (SystemImageQuery::Ways ways : {SystemImageQuery::Ways::All, SystemImageQuery::Ways::DeviceFormOnly}) {
        SystemImageQuery system(ways);
        ASSERT_TRUE(system.IsAvailable());
        char path[MAX_PATH] = "";
        ASSERT_TRUE(system.ProcessPath(child.Id(), path));
        EXPECT_EQ(0, lstrcmpiA(scratch.File(name).c_str(), path)) << path;
    }

    child.Kill();
    SystemImageQuery system;
    char path[MAX_PATH] = "kept";
    EXPECT_FALSE(system.ProcessPath(child.Id(), path));
}

TEST(ProcessQuery, DevicePathsMapToTheirDrives)
{
    char device[MAX_PATH] = "";
    ASSERT_NE(0u, QueryDosDeviceA("C:", device, MAX_PATH));
    char path[MAX_PATH] = "";
    EXPECT_TRUE(SystemImageQuery::DeviceToDrivePath((std::string(device) + "\\Haldrex\\tolvane.exe").c_str(), path));
    EXPECT_STREQ("C:\\Haldrex\\tolvane.exe", path);
    EXPECT_TRUE(SystemImageQuery::DeviceToDrivePath("\\??\\C:\\Haldrex\\tolvane.exe", path));
    EXPECT_STREQ("C:\\Haldrex\\tolvane.exe", path);
    // A longer device name that only starts like a drive's is another device.
    EXPECT_FALSE(SystemImageQuery::DeviceToDrivePath((std::string(device) + "9\\Haldrex\\x.exe").c_str(), path));
    EXPECT_FALSE(SystemImageQuery::DeviceToDrivePath("\\Device\\NoSuchDevice\\x.exe", path));
}

}  // namespace

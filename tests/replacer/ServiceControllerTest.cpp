// Stopping and starting service stand-ins through their own executables.
#include <gtest/gtest.h>
#include <windows.h>
#include <string>
#include <vector>
#include "ChildProcess.h"
#include "ProcessCleanup.h"
#include "ProfileFile.h"
#include "ScratchFolder.h"
#include "ServiceController.h"
#include "StandinLogFile.h"
#include "TraceCapture.h"
#include "taskvue.h"

namespace {

ReplacerTimings ShortTimings()
{
    ReplacerTimings timings;
    timings.serviceStopWaitMs = 5000;
    timings.serviceStartPollMs = 50;
    timings.serviceStartPolls = 100;
    timings.serviceStartPauseMs = 700;
    return timings;
}

class ServiceControllerTest : public ::testing::Test {
protected:
    std::string Name(const char* service) const
    {
        // The process id keeps names apart between test runs going on at once, which matters
        // because TaskvueFindProcess looks programs up by file name alone.
        return std::string("svc_") + service + "_" + std::to_string(GetCurrentProcessId()) + ".exe";
    }
    std::string Install(const char* service) const
    {
        const std::string path = scratch_.File(Name(service));
        // EXPECT and not ASSERT: a fatal assertion returns without a value, which a function
        // returning a string cannot do. The same holds in Settings.
        EXPECT_TRUE(scratch_.CopyFromBuild("standin_service.exe", Name(service)));
        return path;
    }
    // Starts a service as the system would, and waits until it can be stopped.
    void Run(ChildProcess* child, const char* service)
    {
        // A failed ASSERT here leaves only this helper, and the calling test goes on.
        ASSERT_TRUE(child->Start(scratch_.File(Name(service)), ""));
        ASSERT_TRUE(Log().WaitFor(Name(service), "start"));
    }
    StandinLogFile Log() const { return StandinLogFile(scratch_.File("services.log")); }
    ProfilePtr Settings(const std::string& text) const
    {
        EXPECT_TRUE(scratch_.Write("live.ini", "[Settings]\r\n" + text));
        return ProfilePtr(ProfileFile::Load(scratch_.File("live.ini").c_str()));
    }

    // GoogleTest builds a new fixture for each test, so log entries and settings of one test do
    // not reach the next.
    ScratchFolder scratch_{"services"};
};

TEST_F(ServiceControllerTest, StopsInListOrderAndStartsInReverseOrderWithPauses)
{
    const std::string a = Install("a"), b = Install("b"), idle = Install("idle"), c = Install("c");
    // The processes that StartServices creates belong to none of the ChildProcess objects below,
    // so cleanup goes by file name.
    ProcessCleanup cleanup({Name("a"), Name("b"), Name("c"), Name("idle")});
    ChildProcess serviceA, serviceB, serviceC;
    Run(&serviceA, "a");
    Run(&serviceB, "b");
    Run(&serviceC, "c");
    // Serv0001 does not run; Serv0003 is missing, so Serv0004 is never read.
    ProfilePtr settings = Settings("Serv0000=" + Name("a") + "\r\nServ0001=" + Name("idle") + "\r\nServ0002=" +
                                   Name("b") + "\r\nServ0004=" + Name("c") + "\r\n");
    ASSERT_TRUE(settings);

    TraceCapture trace;
    ServiceController services(ShortTimings());
    services.SetProductFolders({scratch_.Path()});
    EXPECT_EQ(1, services.StopServices(settings.get()));

    // The list holds full paths with the last one stopped in front: a is stopped, then b, which
    // gives b, a. The idle service was not running and is not in it. The comparison ignores case,
    // as Windows paths do.
    ASSERT_EQ(2u, services.StoppedServices().size());
    EXPECT_EQ(0, lstrcmpiA(b.c_str(), services.StoppedServices()[0].c_str())) << services.StoppedServices()[0];
    EXPECT_EQ(0, lstrcmpiA(a.c_str(), services.StoppedServices()[1].c_str())) << services.StoppedServices()[1];
    // A wait of 0 only asks whether the process has already ended, so this shows that StopServices
    // returned after the end and not before it.
    EXPECT_TRUE(serviceA.Wait(0));
    EXPECT_TRUE(serviceB.Wait(0));
    EXPECT_TRUE(serviceC.Running());
    // Each stop run has ended its service before the next service is stopped.
    ASSERT_EQ(1u, Log().Find(Name("a"), "end").size());
    ASSERT_EQ(1u, Log().Find(Name("b"), "stop").size());
    EXPECT_LE(Log().Find(Name("a"), "end")[0].tick, Log().Find(Name("b"), "stop")[0].tick);
    EXPECT_TRUE(trace.HasLine("FERNIX: stopping " + Name("a") + "... wait max 30 seconds")) << trace.Text();
    EXPECT_TRUE(trace.HasLine("FERNIX: " + Name("b") + " stopped"));

    EXPECT_EQ(1, services.StartServices());
    EXPECT_TRUE(services.StoppedServices().empty());
    const std::vector<StandinLogFile::Entry> startsA = Log().Find(Name("a"), "start");
    const std::vector<StandinLogFile::Entry> startsB = Log().Find(Name("b"), "start");
    // Entry 0 is the start made by Run and entry 1 the one made by the controller, so index 1 is
    // compared below.
    ASSERT_EQ(2u, startsA.size());
    ASSERT_EQ(2u, startsB.size());
    // B was stopped last and starts first; the pause separates the starts
    // (less a tick of the coarse system timer).
    EXPECT_GE(static_cast<long>(startsA[1].tick - startsB[1].tick), 700 - 20);
    EXPECT_NE(-1, TaskvueFindProcess(Name("a").c_str()));
    EXPECT_NE(-1, TaskvueFindProcess(Name("b").c_str()));
    EXPECT_TRUE(trace.HasLine("FERNIX: starting " + Name("b") + "... wait max 30 seconds"));
    EXPECT_NE(std::string::npos, trace.Text().find("FERNIX: " + Name("a") + " started after "));
    // Neither the service that did not run nor the one after the gap was touched.
    EXPECT_TRUE(Log().Find(Name("idle"), "stop").empty());
    EXPECT_TRUE(Log().Find(Name("idle"), "start").empty());
    EXPECT_TRUE(Log().Find(Name("c"), "stop").empty());
    EXPECT_EQ(1u, Log().Find(Name("c"), "start").size());
}

TEST_F(ServiceControllerTest, StartThatNeverShowsItsProcessEndsAfterThePollLimit)
{
    Install("gone");
    ProcessCleanup cleanup({Name("gone")});
    ChildProcess service;
    Run(&service, "gone");
    ProfilePtr settings = Settings("Serv0000=" + Name("gone") + "\r\n");
    // Four polls and no pause make the wait 4 x 50 = 200 ms, short enough to measure and free of
    // any other delay.
    ReplacerTimings timings = ShortTimings();
    timings.serviceStartPolls = 4;
    timings.serviceStartPauseMs = 0;
    ServiceController services(timings);
    services.SetProductFolders({scratch_.Path()});
    services.StopServices(settings.get());
    // Windows does not let the file of a running program be overwritten, so the service must be
    // gone before the next step.
    ASSERT_TRUE(service.Wait(5000));
    // The executable is no program any more between stop and start, so nothing starts.
    ASSERT_TRUE(scratch_.Write(Name("gone"), "not a program"));

    TraceCapture trace;
    const DWORD before = GetTickCount();
    EXPECT_EQ(1, services.StartServices());
    // The unsigned difference stays right when the tick count wraps to 0. The 20 ms allow for the
    // coarse timer, so 180 ms is enough.
    EXPECT_GE(GetTickCount() - before, 4u * 50u - 20u);
    // The time in the trace is polls times interval, 4 x 50, and the line appears although no
    // process showed up. Its spelling has to match the trace text exactly.
    EXPECT_TRUE(trace.HasLine("FERNIX: " + Name("gone") + " started after 200 miliseconds")) << trace.Text();
    EXPECT_TRUE(services.StoppedServices().empty());
}

TEST_F(ServiceControllerTest, ExecutableRemovedBeforeItsStartIsNotStarted)
{
    const std::string path = Install("removed");
    ProcessCleanup cleanup({Name("removed")});
    ChildProcess service;
    Run(&service, "removed");
    ProfilePtr settings = Settings("Serv0000=" + Name("removed") + "\r\n");
    ServiceController services(ShortTimings());
    services.SetProductFolders({scratch_.Path()});
    services.StopServices(settings.get());
    ASSERT_TRUE(service.Wait(5000));
    ASSERT_TRUE(DeleteFileA(path.c_str()));

    TraceCapture trace;
    // A service that cannot be started does not change the result of 1, and its entry still leaves
    // the list.
    EXPECT_EQ(1, services.StartServices());
    EXPECT_NE(std::string::npos, trace.Text().find(" is missing or outside the product folders, not started"))
        << trace.Text();
    EXPECT_EQ(std::string::npos, trace.Text().find("FERNIX: starting "));
    EXPECT_TRUE(services.StoppedServices().empty());
}

// A process with a service's file name outside the folders is no service of
// the suite: it is neither stopped nor started, only traced.
TEST_F(ServiceControllerTest, ServiceNameRunningOutsideTheFoldersIsLeftAlone)
{
    Install("foreign");
    ProcessCleanup cleanup({Name("foreign")});
    ChildProcess service;
    Run(&service, "foreign");
    ProfilePtr settings = Settings("Serv0000=" + Name("foreign") + "\r\n");
    ASSERT_TRUE(CreateDirectoryA(scratch_.File("product").c_str(), nullptr));

    TraceCapture trace;
    ServiceController services(ShortTimings());
    // The service runs directly in the scratch folder. The first folder lies below it and the
    // second, once its ".." is resolved, beside it, so neither contains the executable.
    services.SetProductFolders({scratch_.File("product"), scratch_.Path() + "..\\elsewhere"});
    EXPECT_EQ(1, services.StopServices(settings.get()));
    EXPECT_TRUE(services.StoppedServices().empty());
    EXPECT_EQ(1, services.StartServices());
    EXPECT_TRUE(service.Running());
    EXPECT_TRUE(Log().Find(Name("foreign"), "stop").empty());
    // The single start is the one made by Run.
    EXPECT_EQ(1u, Log().Find(Name("foreign"), "start").size());
    const std::string expected = "FERNIX: " + Name("foreign") + " at \"";
    EXPECT_NE(std::string::npos, trace.Text().find(expected)) << trace.Text();
    EXPECT_NE(std::string::npos, trace.Text().find("\" is outside the product folders, not stopped"));
    EXPECT_EQ(std::string::npos, trace.Text().find("FERNIX: stopping "));
}

// A null profile is allowed: it counts as no services to stop, and the start that follows finds an
// empty list.
TEST_F(ServiceControllerTest, WithoutSettingsNothingIsStopped)
{
    ServiceController services(ShortTimings());
    EXPECT_EQ(1, services.StopServices(nullptr));
    EXPECT_TRUE(services.StoppedServices().empty());
    EXPECT_EQ(1, services.StartServices());
}

}  // namespace

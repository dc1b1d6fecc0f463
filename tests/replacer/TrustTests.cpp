// The real fernix.exe against processes and files that lie about themselves:
// a module outside the folders that claims a path inside them, a process with a
// service's file name outside the folders, pending names of dots alone, folder
// links and a folder swapped for one while the walk runs, a product folder
// everyone may write to, and a module outside the folders that ends late.
#include <gtest/gtest.h>
#include <windows.h>
#include <string>
#include <ChildProcess.h>
#include <ProcessCleanup.h>
#include <StandinLogFile.h>
#include <WindowProbe.h>
#include "FolderLink.h"
#include "ReplacerInstall.h"
#include "ReplacerRun.h"
#include "TestPaths.h"
#include "taskvue.h"

namespace {

// The last folder name of a scratch folder's path ("...\fxelse_12_3\" gives "fxelse_12_3").
std::string FolderName(const ScratchFolder& folder)
{
    const std::string path = folder.Path().substr(0, folder.Path().size() - 1);
    return path.substr(path.find_last_of('\\') + 1);
}

// A process may write any path into its own loader list and process parameters.
// The module outside the folders claims "<program folder>\..\<elsewhere>\victim.exe",
// which a plain prefix test takes for a program of the product.
TEST(Trust, ModuleClaimingAPathInsideIsWaitedForButNeitherItNorItsClaimStarted)
{
    ReplacerInstall install;
    const std::string liar = TestPaths::Unique("liar"), victim = TestPaths::Unique("victim");
    ProcessCleanup cleanup({liar, victim});
    install.WriteSettings();
    const std::string liarPath = install.InstallCopy(install.elsewhere, "standin_module.exe", liar);
    ASSERT_FALSE(install.InstallCopy(install.elsewhere, "standin_module.exe", victim).empty());
    const std::string claimed = install.program.Path() + "..\\" + FolderName(install.elsewhere) + "\\" + victim;
    const StandinLogFile modules(install.elsewhere.File("modules.log"));

    ChildProcess liarChild;
    ASSERT_TRUE(liarChild.Start(liarPath, "/claim:" + claimed));
    ASSERT_TRUE(modules.WaitFor(liar, "start"));
    // What the process says of itself is the claim: only the system's own record tells the truth.
    char reported[MAX_PATH] = "";
    ASSERT_EQ(1, TaskvueProcessPath(liarChild.Id(), reported));
    EXPECT_EQ(TestPaths::Lower(liarPath), TestPaths::Lower(reported));

    ReplacerRun run(install);
    ASSERT_TRUE(run.Start());
    ASSERT_TRUE(run.WaitForEnd());

    EXPECT_TRUE(run.HasLine("FERNX: nResponse is 1")) << run.Output();
    EXPECT_EQ(1u, modules.Find(liar, "signal").size());
    EXPECT_TRUE(run.HasLine("FERNIX: OnSignalIn: process " + std::to_string(liarChild.Id()) + " at \"" +
                            TestPaths::Lower(liarPath) +
                            "\" is outside the product folders, waited for but not started again"))
        << run.Output();
    EXPECT_EQ(-1, run.FindLine("FERNIX: RunProgram(")) << run.Output();
    EXPECT_TRUE(modules.Find(victim, "start").empty());
    EXPECT_EQ(1u, modules.Find(liar, "start").size());
    EXPECT_EQ(-1, TaskvueFindProcess(victim.c_str()));
    EXPECT_EQ(-1, TaskvueFindProcess(liar.c_str()));
}

TEST(Trust, ServiceNameRunningOutsideTheFoldersIsNeitherStoppedNorStarted)
{
    ReplacerInstall install;
    const std::string service = TestPaths::Unique("svc_out");
    ProcessCleanup cleanup({service});
    install.WriteSettings("Serv0000=" + service + "\r\n");
    // The real service's file is in the product folder, but what runs is a copy elsewhere.
    ASSERT_FALSE(install.InstallCopy(install.product, "standin_service.exe", service).empty());
    const std::string foreignPath = install.InstallCopy(install.elsewhere, "standin_service.exe", service);
    const StandinLogFile foreignLog(install.elsewhere.File("services.log"));
    const StandinLogFile productLog(install.product.File("services.log"));
    ChildProcess foreign;
    ASSERT_TRUE(foreign.Start(foreignPath, ""));
    ASSERT_TRUE(foreignLog.WaitFor(service, "start"));

    ReplacerRun run(install);
    ASSERT_TRUE(run.Start());
    ASSERT_TRUE(run.WaitForEnd());

    EXPECT_TRUE(run.HasLine("FERNX: nResponse is 1")) << run.Output();
    EXPECT_TRUE(run.HasLine("FERNIX: " + service + " at \"" + foreignPath +
                            "\" is outside the product folders, not stopped"))
        << run.Output();
    EXPECT_EQ(-1, run.FindLine("FERNIX: stopping ")) << run.Output();
    EXPECT_EQ(-1, run.FindLine("FERNIX: starting ")) << run.Output();
    EXPECT_TRUE(foreign.Running());
    EXPECT_TRUE(foreignLog.Find(service, "stop").empty());
    EXPECT_EQ(1u, foreignLog.Find(service, "start").size());
    EXPECT_TRUE(productLog.Entries().empty());
}

// "..zelpnd" would have the product folder itself as its target, "...zelpnd" its parent.
TEST(Trust, PendingNamesOfDotsAloneAreLeftAlone)
{
    ReplacerInstall install;
    install.WriteSettings();
    ASSERT_TRUE(ReplacerInstall::Put(install.product, "..zelpnd", "dots"));
    ASSERT_TRUE(ReplacerInstall::Put(install.product, "sub\\...zelpnd", "more dots"));
    ASSERT_TRUE(ReplacerInstall::Put(install.product, "sub\\engine.dll.zelpnd", "new engine"));

    ReplacerRun run(install);
    ASSERT_TRUE(run.Start());
    ASSERT_TRUE(run.WaitForEnd());

    EXPECT_TRUE(run.HasLine("FERNX: nResponse is 1")) << run.Output();
    EXPECT_FALSE(run.EverVisible());
    const std::string product = install.ProductFolder();
    EXPECT_TRUE(run.HasLine("FERNIX: " + product + "\\..zelpnd has no target name, left alone")) << run.Output();
    EXPECT_TRUE(run.HasLine("FERNIX: " + product + "\\sub\\...zelpnd has no target name, left alone"));
    EXPECT_EQ(-1, run.FindLine("FERNIX: MoveFileEx(")) << run.Output();
    EXPECT_EQ("dots", install.product.Read("..zelpnd"));
    EXPECT_EQ("more dots", install.product.Read("sub\\...zelpnd"));
    EXPECT_EQ("new engine", install.product.Read("sub\\engine.dll"));
}

// A loop of folder links in the walked tree must not keep the walk going while
// the services are down; links are never entered.
TEST(Trust, FolderLinksAreNeverEnteredByTheWalk)
{
    ReplacerInstall install;
    install.WriteSettings();
    ASSERT_TRUE(ReplacerInstall::Put(install.product, "engine.dll.zelpnd", "new engine"));
    ASSERT_TRUE(ReplacerInstall::Put(install.product, "sub\\scan.dll.zelpnd", "new scanner"));
    const FolderLink loop(install.product.File("sub\\loop"), "..", false);
    if (!loop.Made())
        GTEST_SKIP() << "no folder links on this system";

    ReplacerRun run(install);
    ASSERT_TRUE(run.Start());
    ASSERT_TRUE(run.WaitForEnd());

    EXPECT_TRUE(run.HasLine("FERNX: nResponse is 1")) << run.Output();
    const std::string product = install.ProductFolder();
    EXPECT_TRUE(run.HasLine("FERNIX: " + product + "\\sub\\loop is a link, not searched")) << run.Output();
    EXPECT_EQ(1u, run.CountLines("FERNIX: " + product + "\\sub\\loop is a link, not searched"));
    EXPECT_EQ(-1, run.FindLine("FERNIX: folder path too long")) << run.Output();
    EXPECT_EQ("new engine", install.product.Read("engine.dll"));
    EXPECT_EQ("new scanner", install.product.Read("sub\\scan.dll"));
}

// A module outside the folders may still hold files of the product: fernix
// waits until it has ended before it stops the services, but never starts it.
TEST(Trust, ModuleOutsideTheFoldersThatEndsLateIsWaitedForAndNotStartedAgain)
{
    ReplacerInstall install;
    const std::string service = TestPaths::Unique("svc_late"), late = TestPaths::Unique("late_out");
    ProcessCleanup cleanup({service, late});
    install.WriteSettings("Serv0000=" + service + "\r\n");
    ASSERT_FALSE(install.InstallCopy(install.product, "standin_service.exe", service).empty());
    const std::string latePath = install.InstallCopy(install.elsewhere, "standin_module.exe", late);
    const StandinLogFile services(install.product.File("services.log"));
    const StandinLogFile modules(install.elsewhere.File("modules.log"));
    ChildProcess serviceChild, lateChild;
    ASSERT_TRUE(serviceChild.Start(install.product.File(service), ""));
    ASSERT_TRUE(services.WaitFor(service, "start"));
    // It answers after one second and ends five seconds later, past the first check.
    ASSERT_TRUE(lateChild.Start(latePath, "/late:5000"));
    ASSERT_TRUE(modules.WaitFor(late, "start"));

    ReplacerRun run(install);
    ASSERT_TRUE(run.Start());
    ASSERT_TRUE(run.WaitForEnd());

    EXPECT_TRUE(run.HasLine("FERNX: nResponse is 1")) << run.Output();
    EXPECT_TRUE(run.HasLine("FERNIX: OnSignalIn: process " + std::to_string(lateChild.Id()) + " at \"" +
                            TestPaths::Lower(latePath) +
                            "\" is outside the product folders, waited for but not started again"))
        << run.Output();
    const std::vector<StandinLogFile::Entry> signals = modules.Find(late, "signal");
    const std::vector<StandinLogFile::Entry> ends = modules.Find(late, "end");
    const std::vector<StandinLogFile::Entry> stops = services.Find(service, "stop");
    ASSERT_EQ(1u, signals.size());
    ASSERT_EQ(1u, ends.size());
    ASSERT_EQ(1u, stops.size()) << run.Output();
    EXPECT_GE(static_cast<long>(ends[0].tick - signals[0].tick), 4000L);
    EXPECT_GE(static_cast<long>(stops[0].tick - ends[0].tick), 0L);
    // Checked more than once while it still ran.
    EXPECT_GE(run.CountLines("FERNIX: OnTimer -> ID_CHECK"), 2u);
    EXPECT_EQ(-1, run.FindLine("FERNIX: RunProgram(")) << run.Output();
    EXPECT_EQ(1u, modules.Find(late, "start").size());
    EXPECT_EQ(-1, TaskvueFindProcess(late.c_str()));
    EXPECT_TRUE(services.WaitFor(service, "start", 2));
}

// A folder of the product that a user turns into a link after the walk has
// listed it, while fernix is busy with the files before it: nothing behind the
// link changes. (Windows opens the entry without following the link, and a
// folder once entered is held so that it cannot be swapped; Wine follows the
// link and enforces no share mode on folders, so there the entry's own
// attributes and the identity check catch it.)
TEST(Trust, FolderSwappedForALinkWhileTheWalkRunsIsLeft)
{
    ReplacerInstall install;
    install.WriteSettings();
    const ScratchFolder& product = install.product;
    ASSERT_TRUE(ReplacerInstall::Put(product, "victim\\inner.dll", "old inner"));
    ASSERT_TRUE(ReplacerInstall::Put(product, "victim\\inner.dll.zelpnd", "new inner"));
    ASSERT_TRUE(ReplacerInstall::Put(install.elsewhere, "lure\\inner.dll", "outside old"));
    ASSERT_TRUE(ReplacerInstall::Put(install.elsewhere, "lure\\inner.dll.zelpnd", "outside new"));
    {
        const FolderLink probe(install.elsewhere.File("probe"), install.elsewhere.File("lure"));
        if (!probe.Made())
            GTEST_SKIP() << "no folder links on this system";
    }
    // Many pending files in the product folder itself: they are moved after
    // the listing and before any subfolder is entered.
    // Each move takes milliseconds under Wine; the swap, once signalled, a few.
    const int kBefore = 300;
    std::vector<std::string> watched;
    for (int i = 0; i < kBefore; ++i) {
        const std::string name = "file" + std::to_string(i) + ".dat";
        ASSERT_TRUE(product.Write(name + ".zelpnd", "new")) << name;
        if (i % 10 == 0)
            watched.push_back(product.File(name + ".zelpnd"));
    }
    // The swap is made below Wine (Wine's own move would move what the link
    // leads to), by a shell that waits for a signal file so that it lands at once.
    const auto unix = [](const std::string& path) { return "'" + FolderLink::UnixPath(path) + "'"; };
    const std::string trigger = install.elsewhere.File("swap-now"), done = install.elsewhere.File("swapped");
    ChildProcess swapper;
    ASSERT_TRUE(swapper.Start("Z:\\bin\\sh", "-c \"while [ ! -e " + unix(trigger) + " ]; do sleep 0.005; done; mv " +
                                                  unix(product.File("victim")) + " " + unix(product.File("victim-old")) +
                                                  " && ln -s " + unix(install.elsewhere.File("lure")) + " " +
                                                  unix(product.File("victim")) + " && touch " + unix(done) + "\""));

    ReplacerRun run(install);
    ASSERT_TRUE(run.Start());
    // As soon as the moves in the product folder have begun, swap the folder.
    bool triggered = false;
    const DWORD start = GetTickCount();
    while (!triggered && run.Running() && GetTickCount() - start < 60000) {
        for (const std::string& file : watched) {
            if (GetFileAttributesA(file.c_str()) == INVALID_FILE_ATTRIBUTES) {
                triggered = install.elsewhere.Write("swap-now", "");
                break;
            }
        }
        if (!triggered)
            Sleep(1);
    }
    ASSERT_TRUE(triggered) << run.Output();
    // Wine cannot wait on a program of the system below it; the shell leaves a mark.
    ASSERT_TRUE(WindowProbe::WaitUntil([&] { return ScratchFolder::Exists(done); }, 10000));
    ASSERT_TRUE(run.WaitForEnd());

    EXPECT_TRUE(run.HasLine("FERNX: nResponse is 1")) << run.Output();
    // The walk went on with the product folder's own files.
    EXPECT_EQ("new", product.Read("file0.dat"));
    EXPECT_EQ("new", product.Read("file" + std::to_string(kBefore - 1) + ".dat"));
    EXPECT_NE(-1, run.FindLine("FERNIX: " + install.ProductFolder() + "\\victim changed")) << run.Output();
    EXPECT_EQ("outside old", install.elsewhere.Read("lure\\inner.dll"));
    EXPECT_EQ("outside new", install.elsewhere.Read("lure\\inner.dll.zelpnd"));
    // The folder moved aside was not in the listing; it is left as it was.
    EXPECT_EQ("old inner", product.Read("victim-old\\inner.dll"));
    // The link alone goes; what it leads to stays for the scratch folder's clean-up.
    ChildProcess remove;
    if (remove.Start("Z:\\bin\\rm", "-f " + unix(product.File("victim"))))
        WindowProbe::WaitUntil([&] { return !ScratchFolder::Exists(product.File("victim")); }, 10000);
}

// A product folder that everyone may write to is not trusted: its pending files
// stay, its services are neither stopped nor started, its modules not restarted.
TEST(Trust, ProductFolderEveryoneMayWriteToIsNotTrusted)
{
    ReplacerInstall install;
    const std::string service = TestPaths::Unique("svc_open"), module = TestPaths::Unique("mod_open");
    ProcessCleanup cleanup({service, module});
    install.WriteSettings("Serv0000=" + service + "\r\n");
    ASSERT_FALSE(install.InstallCopy(install.product, "standin_service.exe", service).empty());
    const std::string modulePath = install.InstallCopy(install.product, "standin_module.exe", module);
    ASSERT_TRUE(ReplacerInstall::Put(install.product, "engine.dll.zelpnd", "new engine"));
    // No access list: everyone may do anything (Wine gives the folder every unix permission).
    SECURITY_DESCRIPTOR open;
    ASSERT_TRUE(InitializeSecurityDescriptor(&open, SECURITY_DESCRIPTOR_REVISION));
    ASSERT_TRUE(SetSecurityDescriptorDacl(&open, TRUE, nullptr, FALSE));
    ASSERT_TRUE(SetFileSecurityA(install.ProductFolder().c_str(), DACL_SECURITY_INFORMATION, &open));
    const StandinLogFile services(install.product.File("services.log"));
    const StandinLogFile modules(install.product.File("modules.log"));
    ChildProcess serviceChild, moduleChild;
    ASSERT_TRUE(serviceChild.Start(install.product.File(service), ""));
    ASSERT_TRUE(services.WaitFor(service, "start"));
    ASSERT_TRUE(moduleChild.Start(modulePath, ""));
    ASSERT_TRUE(modules.WaitFor(module, "start"));

    ReplacerRun run(install);
    ASSERT_TRUE(run.Start());
    ASSERT_TRUE(run.WaitForEnd());

    EXPECT_TRUE(run.HasLine("FERNX: nResponse is 1")) << run.Output();
    EXPECT_NE(-1, run.FindLine("FERNIX: PathToProd0 " + install.ProductFolder() + " is not trusted, "))
        << run.Output();
    EXPECT_TRUE(run.HasLine("FERNIX: " + install.ProductFolder() + " is not trusted, not searched"));
    EXPECT_FALSE(ReplacerInstall::Exists(install.product, "engine.dll"));
    EXPECT_EQ(-1, run.FindLine("FERNIX: stopping ")) << run.Output();
    EXPECT_TRUE(services.Find(service, "stop").empty());
    EXPECT_TRUE(serviceChild.Running());
    // The module answered and was waited for, but is not started again.
    EXPECT_TRUE(moduleChild.Wait(10000));
    EXPECT_EQ(-1, run.FindLine("FERNIX: RunProgram(")) << run.Output();
    EXPECT_EQ(1u, modules.Find(module, "start").size());
}

}  // namespace

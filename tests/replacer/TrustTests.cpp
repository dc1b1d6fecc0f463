// The real fernix.exe against processes and files that lie about themselves:
// a module outside the folders that claims a path inside them, a process with a
// service's file name outside the folders, pending names of dots alone.
#include <gtest/gtest.h>
#include <windows.h>
#include <string>
#include <ChildProcess.h>
#include <ProcessCleanup.h>
#include <StandinLogFile.h>
#include <WindowProbe.h>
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
TEST(Trust, ModuleClaimingAPathInsideIsNeitherRecordedNorItsProgramStarted)
{
    ReplacerInstall install;
    const std::string liar = TestPaths::Unique("liar"), victim = TestPaths::Unique("victim");
    ProcessCleanup cleanup({liar, victim});
    install.WriteSettings();
    const std::string liarPath = install.InstallCopy(install.elsewhere, "standin_module.exe", liar);
    ASSERT_FALSE(install.InstallCopy(install.elsewhere, "standin_module.exe", victim).empty());
    const std::string claimed = install.program.Path() + "..\\" + FolderName(install.elsewhere) + "\\" + victim;
    const StandinLogFile modules(install.elsewhere.File("modules.log"));

    // "/stay": a recorded liar would hold the run for its ten minutes.
    ChildProcess liarChild;
    ASSERT_TRUE(liarChild.Start(liarPath, "/stay /claim:" + claimed));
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
                            TestPaths::Lower(liarPath) + "\" is outside the product folders, not recorded"))
        << run.Output();
    EXPECT_EQ(-1, run.FindLine("FERNIX: RunProgram(")) << run.Output();
    EXPECT_TRUE(modules.Find(victim, "start").empty());
    EXPECT_EQ(-1, TaskvueFindProcess(victim.c_str()));
    EXPECT_TRUE(liarChild.Running());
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

// A folder link that leads back up, made on the file system below Wine (which
// reports such links as reparse points); removed, link alone, at the end.
class FolderLinkLoop {
public:
    // Makes <folder>\<name> lead to <folder>\.. ; Made() tells whether it could.
    FolderLinkLoop(const std::string& folder, const std::string& name) : link_(folder + "\\" + name)
    {
        typedef char*(CDECL * UnixNameFunction)(LPCWSTR);
        const UnixNameFunction unixName = reinterpret_cast<UnixNameFunction>(
            GetProcAddress(GetModuleHandleA("kernel32.dll"), "wine_get_unix_file_name"));
        if (unixName == nullptr)
            return;
        WCHAR wide[MAX_PATH];
        if (MultiByteToWideChar(CP_ACP, 0, link_.c_str(), -1, wide, MAX_PATH) == 0)
            return;
        char* unix = unixName(wide);
        if (unix == nullptr)
            return;
        unixLink_ = unix;
        HeapFree(GetProcessHeap(), 0, unix);
        RunUnix("Z:\\bin\\ln", "-sfn .. \"" + unixLink_ + "\"");
    }
    ~FolderLinkLoop()
    {
        if (!unixLink_.empty())
            RunUnix("Z:\\bin\\rm", "-f \"" + unixLink_ + "\"");
    }
    FolderLinkLoop(const FolderLinkLoop&) = delete;
    FolderLinkLoop& operator=(const FolderLinkLoop&) = delete;

    bool Made() const
    {
        const DWORD wanted = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT;
        return WindowProbe::WaitUntil([&] {
            const DWORD attributes = GetFileAttributesA(link_.c_str());
            return attributes != INVALID_FILE_ATTRIBUTES && (attributes & wanted) == wanted;
        });
    }

private:
    // Wine starts a program of the system below it like any other.
    static void RunUnix(const std::string& program, const std::string& arguments)
    {
        ChildProcess child;
        if (child.Start(program, arguments))
            child.Wait(10000);
    }

    std::string link_;
    std::string unixLink_;
};

// A loop of folder links in the walked tree must not keep the walk going while
// the services are down; links are never entered.
TEST(Trust, FolderLinksAreNeverEnteredByTheWalk)
{
    ReplacerInstall install;
    install.WriteSettings();
    ASSERT_TRUE(ReplacerInstall::Put(install.product, "engine.dll.zelpnd", "new engine"));
    ASSERT_TRUE(ReplacerInstall::Put(install.product, "sub\\scan.dll.zelpnd", "new scanner"));
    FolderLinkLoop loop(install.product.File("sub"), "loop");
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

}  // namespace

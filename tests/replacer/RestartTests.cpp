// The restart of Windows that finishes an upgrade. A restart ends every
// windowed program of the prefix, so restart.sh runs this program only in a
// copy of the project's prefix with a wineserver of its own.
#include <gtest/gtest.h>
#include <windows.h>
#include <string>
#include <ChildProcess.h>
#include <ProcessCleanup.h>
#include <RegistryValueGuard.h>
#include <StandinLogFile.h>
#include <WindowProbe.h>
#include "FileLocker.h"
#include "PromptWindow.h"
#include "ReplacerInstall.h"
#include "ReplacerRun.h"
#include "TestPaths.h"

namespace {

const char kSessionManagerKey[] = "System\\CurrentControlSet\\Control\\Session Manager";

bool InPrefixCopy()
{
    char value[8] = "";
    return GetEnvironmentVariableA("HALDREX_PREFIX_COPY", value, sizeof(value)) == 1 && value[0] == '1';
}

// A product folder whose engine.dll waits for its new version, held by another process.
class LockedEngine : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(InPrefixCopy()) << "run by restart.sh only: a restart ends every windowed program";
        install_.WriteSettings();
        ASSERT_TRUE(ReplacerInstall::Put(install_.product, "engine.dll", "old engine"));
        ASSERT_TRUE(ReplacerInstall::Put(install_.product, "engine.dll.zelpnd", "new engine"));
        ASSERT_TRUE(locker_.Lock({Target()}));
    }
    std::string Source() const { return install_.product.File("engine.dll.zelpnd"); }
    std::string Target() const { return install_.product.File("engine.dll"); }
    bool Replaced() const
    {
        return install_.product.Read("engine.dll") == "new engine" &&
               !ReplacerInstall::Exists(install_.product, "engine.dll.zelpnd");
    }

    ReplacerInstall install_;
    FileLocker locker_;
};

TEST_F(LockedEngine, RecordedReplacementIsCarriedOutAtTheNextStart)
{
    RegistryValueGuard renames(HKEY_LOCAL_MACHINE, kSessionManagerKey, "PendingFileRenameOperations");
    ReplacerRun run(install_);
    ASSERT_TRUE(run.Start("/auto"));
    ASSERT_TRUE(run.WaitForEnd());
    ASSERT_TRUE(TestPaths::HasRenamePair(renames.ReadMultiString(), Source(), Target())) << run.Output();
    locker_.Release();
    EXPECT_EQ("old engine", install_.product.Read("engine.dll"));

    // What the next start of Windows does first.
    ChildProcess restart;
    ASSERT_TRUE(restart.Start(TestPaths::SystemDirectory() + "\\wineboot.exe", "-r"));
    ASSERT_TRUE(restart.Wait(60000));

    EXPECT_TRUE(Replaced());
    EXPECT_FALSE(TestPaths::HasRenamePair(renames.ReadMultiString(), Source(), Target()));
}

TEST_F(LockedEngine, OkOnThePromptRestartsWindows)
{
    ReplacerRun run(install_);
    ASSERT_TRUE(run.Start());
    const HWND dialog = run.WaitForPrompt();
    ASSERT_NE(nullptr, dialog) << run.Output();

    PromptWindow(dialog).Click(IDOK);
    // The restart ends the windowed programs, the locker among them, and then
    // carries out the replacement.
    EXPECT_TRUE(run.WaitForEnd(60000));
    EXPECT_TRUE(WindowProbe::WaitUntil([&] { return !locker_.Running(); }, 60000));
    EXPECT_TRUE(WindowProbe::WaitUntil([&] { return Replaced(); }, 60000)) << run.Output();
}

// While the replacer waits hidden for its modules, an IDOK that any process
// posts, or a stray Enter, must not restart Windows with no prompt on the screen.
TEST(HiddenReplacer, OkAndEnterRestartNothing)
{
    ASSERT_TRUE(InPrefixCopy()) << "run by restart.sh only: a restart ends every windowed program";
    ReplacerInstall install;
    install.WriteSettings();
    const std::string module = TestPaths::Unique("mod_ok");
    ProcessCleanup cleanup({module});
    const StandinLogFile modules(install.product.File("modules.log"));
    const std::string modulePath = install.InstallCopy(install.product, "standin_module.exe", module);
    ChildProcess moduleChild;
    ASSERT_TRUE(moduleChild.Start(modulePath, "/stay"));
    ASSERT_TRUE(modules.WaitFor(TestPaths::Lower(module), "start"));

    ReplacerRun run(install);
    ASSERT_TRUE(run.Start());
    ASSERT_TRUE(WindowProbe::WaitUntil([&] { return run.HasLine("FERNIX: OnSignalIn: " + TestPaths::Lower(modulePath)); }))
        << run.Output();
    const HWND dialog = run.Dialog();
    ASSERT_NE(nullptr, dialog);
    PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    PostMessageA(dialog, WM_KEYDOWN, VK_RETURN, 0);
    // Each reaches the dialog as its OK, which leaves a trace line.
    EXPECT_TRUE(WindowProbe::WaitUntil([&] { return run.CountLines("FERNIX: OK while hidden, ignored") >= 2; }))
        << run.Output();
    EXPECT_TRUE(run.Running());
    EXPECT_TRUE(moduleChild.Running());
    EXPECT_EQ(-1, run.FindLine("FERNX: nResponse")) << run.Output();

    moduleChild.Kill();
    ASSERT_TRUE(run.WaitForEnd());
    EXPECT_TRUE(run.HasLine("FERNX: nResponse is 1")) << run.Output();
    EXPECT_TRUE(modules.WaitFor(TestPaths::Lower(module), "start", 2));
}

}  // namespace

// A target that cannot be replaced while Windows runs: the replacement is left
// to the next start of Windows (NT's delayed rename, or the Windows 9x rename
// list) and the user is asked to restart, unless the run is automatic. Only
// Cancel is ever pressed here: OK would restart the shared prefix.
#include <gtest/gtest.h>
#include <windows.h>
#include <string>
#include <vector>
#include <RegistryValueGuard.h>
#include <WindowProbe.h>
#include <WindowsFileGuard.h>
#include "LockedSuite.h"
#include "PromptWindow.h"
#include "ReplacerRun.h"
#include "TestPaths.h"
#include "taskvue.h"

namespace {

const char kSessionManagerKey[] = "System\\CurrentControlSet\\Control\\Session Manager";
const COLORREF kCaptionRed = RGB(204, 0, 0);

// An ordinary window of the test over the place where the prompt appears.
class CoverWindow {
public:
    CoverWindow()
    {
        // The cover is visible but not topmost and is made before the replacer starts, so a prompt
        // without the topmost style could end up hidden behind it.
        window_ = CreateWindowExA(0, "Static", "", WS_POPUP | WS_VISIBLE, 0, 0, 700, 300, nullptr, nullptr,
                                  GetModuleHandleA(nullptr), nullptr);
        SetForegroundWindow(window_);
    }
    ~CoverWindow() { DestroyWindow(window_); }
    CoverWindow(const CoverWindow&) = delete;
    CoverWindow& operator=(const CoverWindow&) = delete;

private:
    HWND window_;
};

// The four texts one case expects, compared with the dialog's caption, its message and its two
// buttons.
struct PromptTexts {
    std::string caption;
    std::string text;
    std::string ok;
    std::string cancel;
};

// Runs the whole road twice, once with texts from live.ini and once without them, and follows it
// from the delayed rename over the look of the prompt to the end after Cancel.
TEST(RebootPrompt, LockedTargetShowsThePromptOnTopAndCancelRestartsNothing)
{
    // The first case also covers escapes: the two characters backslash and n in IDS_MUST_REBOOT
    // must arrive in the dialog as a real line break. The second leaves the section out, so the
    // built-in texts must appear.
    const struct {
        const char* name;
        std::string langSupport;
        PromptTexts expected;
    } cases[] = {
        {"texts of live.ini",
         "[LangSupport]\r\nIDS_LIVE_CAPTION=\"Haldrex update\"\r\nIDS_MUST_REBOOT=\"Restart Windows now?\\nThe new "
         "files wait.\"\r\nIDS_OK=Restart\r\nIDS_CANCEL=Later\r\n",
         {"Haldrex update", "Restart Windows now?\nThe new files wait.", "Restart", "Later"}},
        {"string resources",
         "",
         {"Upgrade Replacer",
          "You must reboot your computer in order to finalize the upgrade.\nPress OK to reboot now.", "OK",
          "Cancel"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Declared ahead of the suite and the run, so it is destroyed after them and puts the
        // value back last. The delayed rename must not stay in the registry, or the next start
        // would act on it.
        RegistryValueGuard renames(HKEY_LOCAL_MACHINE, kSessionManagerKey, "PendingFileRenameOperations");
        LockedSuite suite;
        ASSERT_TRUE(suite.Prepare(c.langSupport));
        CoverWindow cover;

        ReplacerRun run(suite.install);
        ASSERT_TRUE(run.Start());
        const HWND dialog = run.WaitForPrompt();
        ASSERT_NE(nullptr, dialog) << run.Output();
        const PromptWindow prompt(dialog);

        EXPECT_TRUE(run.HasLine("FERNIX: MoveFileEx(" + suite.Source() + ", " + suite.Target() + ")"))
            << run.Output();
        // The trace line only shows that the call was made; the registry value shows that the
        // system took the rename on.
        EXPECT_TRUE(TestPaths::HasRenamePair(renames.ReadMultiString(), suite.Source(), suite.Target()));
        EXPECT_EQ("new free", suite.install.product.Read("free.dll"));
        // On top of the other windows, in the suite's look, with its texts.
        EXPECT_TRUE(prompt.IsTopmost());
        // Polled, because another process shows and paints the prompt and may not have finished
        // when its window is found.
        EXPECT_TRUE(WindowProbe::WaitUntil([&] { return prompt.IsOnTop(); }, 5000));
        const RECT rect = prompt.Rect();
        const int width = rect.right - rect.left;
        const int height = rect.bottom - rect.top;
        // The points are relative to the window: near the upper right corner for the caption's
        // red, near the lower left corner for the white body, and on the left edge at half height
        // for the black frame.
        EXPECT_TRUE(WindowProbe::WaitUntil([&] { return prompt.Pixel(width - 4, 6) == kCaptionRed; }, 5000));
        EXPECT_EQ(RGB(255, 255, 255), prompt.Pixel(3, height - 3));
        EXPECT_EQ(RGB(0, 0, 0), prompt.Pixel(0, height / 2));
        EXPECT_EQ(c.expected.caption, prompt.Caption());
        EXPECT_EQ(c.expected.text, prompt.Item(PromptWindow::kTextId));
        EXPECT_EQ(c.expected.ok, prompt.Item(IDOK));
        EXPECT_EQ(c.expected.cancel, prompt.Item(IDCANCEL));
        EXPECT_TRUE(prompt.IsOwnerDrawn(IDOK));
        EXPECT_TRUE(prompt.IsOwnerDrawn(IDCANCEL));
        // The suite stays down while the user decides.
        EXPECT_TRUE(suite.serviceChild.Wait(0));
        // A wait of 0 ms only asks whether the process has ended already; it gives it no more
        // time.
        EXPECT_TRUE(suite.moduleChild.Wait(0));
        EXPECT_EQ(-1, TaskvueFindProcess(suite.service.c_str()));

        prompt.Click(IDCANCEL);
        ASSERT_TRUE(run.WaitForEnd());
        // 2 is the value of IDCANCEL.
        EXPECT_TRUE(run.HasLine("FERNX: nResponse is 2"));
        EXPECT_TRUE(run.HasLine("FERNX: Dissmised with Cancel"));
        EXPECT_TRUE(run.HasLine("FERNIX: ExitInstance"));
        // -1 means that no such line was written, so neither a service nor a module was started
        // again after Cancel.
        EXPECT_EQ(-1, run.FindLine("FERNIX: starting ")) << run.Output();
        EXPECT_EQ(-1, run.FindLine("FERNIX: RunProgram")) << run.Output();
        EXPECT_EQ(-1, TaskvueFindProcess(suite.service.c_str()));
        EXPECT_EQ(-1, TaskvueFindProcess(suite.module.c_str()));
        // The time of the update is recorded in the settings even though the user put the restart
        // off.
        EXPECT_NE(std::string::npos, suite.install.ReadSettings().find("LastUpdatedSec"));
    }
}

// The target is locked here too, so the delayed rename is still needed; only the question to the
// user is left out, and the suite comes up again at once.
TEST(RebootPrompt, AutomaticRunsSkipThePromptAndRestartEverything)
{
    // Two options lead to an automatic run.
    for (const char* option : {"/back", "/AUTO"}) {
        SCOPED_TRACE(option);
        RegistryValueGuard renames(HKEY_LOCAL_MACHINE, kSessionManagerKey, "PendingFileRenameOperations");
        LockedSuite suite;
        ASSERT_TRUE(suite.Prepare());

        ReplacerRun run(suite.install);
        ASSERT_TRUE(run.Start(option));
        ASSERT_TRUE(run.WaitForEnd());

        // Asked after the end, so that it covers the whole run and not one moment of it.
        EXPECT_FALSE(run.EverVisible());
        EXPECT_TRUE(run.HasLine("FERNIX: bUI = false")) << run.Output();
        EXPECT_TRUE(run.HasLine("FERNIX: MoveFileEx(" + suite.Source() + ", " + suite.Target() + ")"));
        EXPECT_TRUE(TestPaths::HasRenamePair(renames.ReadMultiString(), suite.Source(), suite.Target()));
        // 1 is the value of IDOK: the run goes on as if the prompt had been accepted, yet here the
        // services and modules are started again.
        EXPECT_TRUE(run.HasLine("FERNX: nResponse is 1"));
        EXPECT_TRUE(run.HasLine("FERNX: Dissmised with oK"));
        // The second start in the log is the one that counts; the first belongs to the suite that
        // was running before the replacement.
        EXPECT_TRUE(suite.Services().WaitFor(suite.service, "start", 2));
        EXPECT_TRUE(suite.Modules().WaitFor(suite.module, "start", 2));
        EXPECT_TRUE(run.HasLineAnyCase("FERNIX: RunProgram(" + suite.ModulePath() + ")")) << run.Output();
    }
}

TEST(RebootPrompt, OnWindows98TheReplacementGoesToTheRenameList)
{
    // Wine keeps settings per executable name, so a name of its own gives the Windows 98 version
    // to this replacer alone and leaves other programs in the prefix as they are.
    const std::string replacerName = TestPaths::Unique("fx98");
    RegistryValueGuard version(HKEY_CURRENT_USER, "Software\\Wine\\AppDefaults\\" + replacerName, "Version");
    // Must be written before the replacer starts, as the version applies to the process from its
    // start.
    ASSERT_TRUE(version.WriteString("win98"));
    WindowsFileGuard renameList("qxinit.ini");
    RegistryValueGuard renames(HKEY_LOCAL_MACHINE, kSessionManagerKey, "PendingFileRenameOperations");
    // Taken before the run, because the value may already hold operations of other programs; the
    // test then asks for no change instead of an empty list.
    const std::vector<std::string> operationsBefore = renames.ReadMultiString();
    LockedSuite suite(replacerName);
    ASSERT_TRUE(suite.Prepare());

    ReplacerRun run(suite.install);
    ASSERT_TRUE(run.Start());
    const HWND dialog = run.WaitForPrompt();
    ASSERT_NE(nullptr, dialog) << run.Output();

    char listed[MAX_PATH] = "";
    // In the list the source path is the key and the target path its value, so the lookup goes by
    // the source.
    GetPrivateProfileStringA("rename", suite.Source().c_str(), "", listed, MAX_PATH, renameList.Path().c_str());
    EXPECT_EQ(suite.Target(), listed);
    EXPECT_EQ(renameList.Path(), TestPaths::WindowsDirectory() + "\\qxinit.ini");
    EXPECT_EQ(operationsBefore, renames.ReadMultiString());
    EXPECT_EQ(-1, run.FindLine("FERNIX: MoveFileEx")) << run.Output();
    EXPECT_EQ("new free", suite.install.product.Read("free.dll"));

    PromptWindow(dialog).Click(IDCANCEL);
    ASSERT_TRUE(run.WaitForEnd());
    EXPECT_TRUE(run.HasLine("FERNX: nResponse is 2"));
}

}  // namespace

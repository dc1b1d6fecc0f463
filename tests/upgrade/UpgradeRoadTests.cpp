// The road of one upgrade, end to end, on the suite as its installer puts it in
// place: the console runs from its Run value with the services, a new version
// of the updates plug-in and of a locked file wait beside their targets, and
// fernix swaps them in. A restart of Windows ends every windowed program of the
// prefix, so restart.sh runs each case in a copy of the project's prefix.
#include <gtest/gtest.h>
#include <windows.h>
#include <fstream>
#include <iterator>
#include <string>
#include <ChildProcess.h>
#include <FileLocker.h>
#include <PromptWindow.h>
#include <RegistryValueGuard.h>
#include <ScratchFolder.h>
#include <TestPaths.h>
#include <WindowProbe.h>
#include "InstalledSuite.h"
#include "NextVersion.h"
#include "RoadRecord.h"
#include "SuiteProbe.h"
#include "SuiteService.h"

namespace {

const char kSessionManagerKey[] = "System\\CurrentControlSet\\Control\\Session Manager";
const char kUninstallKey[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Haldrex";
const char kServiceName[] = "haldrexsvc.exe";
// The installed page of the updates plug-in shows this label.
const char kInstalledPageText[] = "Haldrex fetches new virus definitions and program files by itself.";
const DWORD kRoadTime = 120000;

bool InPrefixCopy()
{
    char value[8] = "";
    return GetEnvironmentVariableA("HALDREX_PREFIX_COPY", value, sizeof(value)) == 1 && value[0] == '1';
}

std::string FileBytes(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

bool Exists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

std::string InstallLocation()
{
    HKEY key = nullptr;
    char text[MAX_PATH] = "";
    DWORD size = sizeof(text) - 1;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kUninstallKey, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return "";
    RegQueryValueExA(key, "InstallLocation", nullptr, nullptr, reinterpret_cast<BYTE*>(text), &size);
    RegCloseKey(key);
    return text[0] ? std::string(text) + "\\" : std::string();
}

// The console runs and shows the page with that text.
bool ConsoleShows(const std::string& text)
{
    const HWND console = SuiteProbe::ConsoleWindow();
    return console != nullptr && SuiteProbe::ChildWithText(console, text) != nullptr;
}

// The updates plug-in has the second tab (Plugin0001 of tolvane.ini): a
// screenshot of the console shows its page, old or new.
void ShowUpdatesPage()
{
    const UINT kUpdatesTab = 10240 + 1;
    DWORD_PTR ignored = 0;
    if (const HWND console = SuiteProbe::ConsoleWindow())
        SendMessageTimeoutA(console, WM_COMMAND, kUpdatesTab, 0, SMTO_BLOCK, 5000, &ignored);
}

class UpgradeRoad : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(InPrefixCopy()) << "run by restart.sh only: the road restarts Windows";
        if (InstalledSuite::Setup().empty())
            GTEST_SKIP() << "needs makensis: no haldrex-setup.exe in the build";

        // Version 1, installed silently into the program files folder.
        RoadRecord::Step("installing version 1 silently");
        ChildProcess setup;
        ASSERT_TRUE(setup.Start(InstalledSuite::Setup(), "/S"));
        ASSERT_TRUE(setup.Wait(kRoadTime));
        folder_ = InstallLocation();
        ASSERT_NE("", folder_);
        RoadRecord::Step("installed into " + folder_);

        // The suite's service, named in live.ini as the updater names it, and
        // an engine file that another program keeps open.
        service_ = std::make_unique<SuiteService>(folder_, kServiceName);
        ASSERT_TRUE(WritePrivateProfileStringA("Settings", "Serv0000", kServiceName, File("live.ini").c_str()));
        ASSERT_TRUE(ScratchFolderWrite("engine.dll", "engine 1"));
        ASSERT_TRUE(service_->Start());

        // Log-on: the console starts from its Run value.
        ASSERT_NE("", InstalledSuite::RunValue());
        ASSERT_TRUE(console_.Start(InstalledSuite::RunValue(), ""));
        ASSERT_TRUE(WindowProbe::WaitUntil([] { return ConsoleShows(kInstalledPageText); }, kRoadTime));
        RoadRecord::Step("the console runs from its Run value " + InstalledSuite::RunValue() + " with the service");

        // What the updater leaves: the new files beside their targets.
        ASSERT_TRUE(CopyFileA(NextPlugin().c_str(), File("updates.dll.zelpnd").c_str(), FALSE));
        ASSERT_TRUE(ScratchFolderWrite("engine.dll.zelpnd", "engine 2"));
        ASSERT_TRUE(locker_.Lock({File("engine.dll")}, kRoadTime));
        RoadRecord::Step("pending: updates.dll.zelpnd (new page) and engine.dll.zelpnd (engine.dll is locked)");
        ShowUpdatesPage();
        RoadRecord::Screenshot(std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
                               "-1-installed");
    }

    std::string File(const std::string& name) const { return folder_ + name; }
    static std::string NextPlugin() { return ScratchFolder::BuildFolder() + "next\\updates.dll"; }
    bool ScratchFolderWrite(const std::string& name, const std::string& bytes) const
    {
        std::ofstream file(File(name), std::ios::binary);
        file << bytes;
        return static_cast<bool>(file);
    }
    bool PluginReplaced() const
    {
        return FileBytes(File("updates.dll")) == FileBytes(NextPlugin()) && !Exists(File("updates.dll.zelpnd"));
    }
    bool EngineScheduled(const RegistryValueGuard& renames) const
    {
        return TestPaths::HasRenamePair(renames.ReadMultiString(), File("engine.dll.zelpnd"), File("engine.dll"));
    }

    std::string folder_;
    std::unique_ptr<SuiteService> service_;
    ChildProcess console_;
    FileLocker locker_;
};

TEST_F(UpgradeRoad, AutomaticRunBringsTheSuiteBackWithTheNewPlugin)
{
    RegistryValueGuard renames(HKEY_LOCAL_MACHINE, kSessionManagerKey, "PendingFileRenameOperations");
    ChildProcess replacer;
    RoadRecord::Step("fernix /auto");
    ASSERT_TRUE(replacer.Start(File("fernix.exe"), "/auto"));
    ASSERT_TRUE(replacer.Wait(kRoadTime));
    RoadRecord::Step("fernix ended");

    EXPECT_TRUE(console_.Wait(0)) << "the console that was asked to close still runs";
    EXPECT_TRUE(PluginReplaced());
    EXPECT_TRUE(EngineScheduled(renames));
    EXPECT_TRUE(FileLocker::IsLocked(File("engine.dll")));
    // The services and the console came back, and the console loaded the new plug-in.
    EXPECT_TRUE(SuiteProbe::ProcessRuns(kServiceName));
    EXPECT_TRUE(WindowProbe::WaitUntil([] { return ConsoleShows(NextVersion::kPageHeadline); }, kRoadTime));
    RoadRecord::Step(std::string("updates.dll replaced, engine.dll scheduled for the next start of Windows: ") +
                     (EngineScheduled(renames) ? "yes" : "no") + "; the console is back with the new page");
    ShowUpdatesPage();
    RoadRecord::Screenshot("Automatic-2-back-with-the-new-page");
    EXPECT_EQ(nullptr, SuiteProbe::ConsoleWindow() ? SuiteProbe::ChildWithText(SuiteProbe::ConsoleWindow(),
                                                                              kInstalledPageText)
                                                   : nullptr);
}

TEST_F(UpgradeRoad, PromptKeepsTheSuiteDownUntilTheRestartCarriesTheReplacementOut)
{
    ChildProcess replacer;
    RoadRecord::Step("fernix without options");
    ASSERT_TRUE(replacer.Start(File("fernix.exe"), ""));
    HWND prompt = nullptr;
    ASSERT_TRUE(WindowProbe::WaitUntil(
        [&] {
            // The hidden dialog becomes the prompt: shown, and on top of the others.
            prompt = WindowProbe::FindTopLevel(replacer.Id());
            return prompt != nullptr && IsWindowVisible(prompt) && PromptWindow(prompt).IsTopmost();
        },
        kRoadTime));

    // While the prompt waits, the services and the console stay down.
    EXPECT_TRUE(console_.Wait(0));
    EXPECT_EQ(nullptr, SuiteProbe::ConsoleWindow());
    EXPECT_FALSE(SuiteProbe::ProcessRuns(kServiceName));
    EXPECT_TRUE(PluginReplaced());
    EXPECT_TRUE(Exists(File("engine.dll.zelpnd")));
    RoadRecord::Step("the reboot prompt shows; the console and the service are down");
    RoadRecord::Screenshot("Prompt-2-reboot-prompt");

    // OK restarts Windows: the windowed programs end, the locker among them.
    RoadRecord::Step("OK: Windows restarts");
    PromptWindow(prompt).Click(IDOK);
    EXPECT_TRUE(replacer.Wait(kRoadTime));
    EXPECT_TRUE(WindowProbe::WaitUntil([&] { return !locker_.Running(); }, kRoadTime));

    // Windows starts again: the services, then the start of the session with the
    // scheduled replacements and the Run values. Wine may carry the replacement
    // out at the shutdown already, but only where the locker had ended by then;
    // the start does it in any case, as Windows' does.
    ASSERT_TRUE(service_->Start());
    ChildProcess logOn;
    ASSERT_TRUE(logOn.Start(TestPaths::SystemDirectory() + "\\wineboot.exe", ""));
    EXPECT_TRUE(logOn.Wait(kRoadTime));
    EXPECT_TRUE(WindowProbe::WaitUntil([&] { return FileBytes(File("engine.dll")) == "engine 2"; }, kRoadTime));
    RoadRecord::Step("after the restart engine.dll is the new version");
    EXPECT_TRUE(WindowProbe::WaitUntil([] { return ConsoleShows(NextVersion::kPageHeadline); }, kRoadTime));
    RoadRecord::Step("log-on: the console started from its Run value with the new page");
    ShowUpdatesPage();
    RoadRecord::Screenshot("Prompt-3-after-the-restart");
}

}  // namespace

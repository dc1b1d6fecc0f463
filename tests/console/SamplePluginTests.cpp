// The shipped sample plug-ins in the real console: their tabs, the backup size
// and auto-start switch of the updates page, and a scan that the quarantine
// page hears about.
#include <gtest/gtest.h>
#include <windows.h>
#include <string>
#include <RegistryValueGuard.h>
#include <SuiteNames.h>
#include <WindowProbe.h>
#include "ConsoleInstall.h"

namespace {

// The buffer starts empty, so a window that is null or has no text gives "". Text beyond 255
// characters is cut off.
std::string Text(HWND window)
{
    char text[256] = "";
    GetWindowTextA(window, text, sizeof(text));
    return text;
}

class SamplePlugins : public ::testing::Test {
protected:
    // The libraries and both ini files must be in place before the console starts, because it
    // loads its plug-ins on the way up. The services come first too, or the console would stay in
    // its wait dialog and the main window would not show.
    void SetUp() override
    {
        for (const char* name : {"scanner.dll", "updates.dll", "quarantine.dll"}) {
            ASSERT_TRUE(install.folder.CopyFromBuild(name));
        }
        install.folder.Write("quarantine.ini", "[Quarantine]\r\nItem0=EICAR-Test-File\r\n");
        // The key order fixes the tab numbers the tests use: 0 scanner, 1 updates, 2 quarantine.
        // The 250 comes back in the updates page's text.
        install.WriteSettings("BackupSize=250\r\nPlugin0000=scanner.dll\r\nPlugin0001=updates.dll\r\n"
                              "Plugin0002=quarantine.dll\r\n");
        ASSERT_TRUE(install.StartServices());
        ASSERT_TRUE(install.StartConsole());
        main = install.WaitForMainWindow();
        ASSERT_NE(nullptr, main);
    }

    // Finds hidden pages as well, so a test can hold a page's handle before its tab is selected.
    // Null when no child has that class and title.
    HWND Page(const char* title) const { return FindWindowExA(main, nullptr, "HaldrexFrameworkWindow", title); }

    // Sends the command a tab button would and waits up to five seconds for it, so page visibility
    // can be checked right after the call.
    void Select(int tab) const
    {
        DWORD_PTR ignored = 0;
        SendMessageTimeoutA(main, WM_COMMAND, ConsoleInstall::kFirstTab + tab, 0, SMTO_BLOCK, 5000, &ignored);
    }

    // Declared before install and therefore destroyed after it.
    RegistryValueGuard autoStart{HKEY_LOCAL_MACHINE, SuiteNames::kRunKey, SuiteNames::kAutoStartValue};
    ConsoleInstall install;
    HWND main = nullptr;
};

}  // namespace

TEST_F(SamplePlugins, ThreeTabsAndTheScannerFirst)
{
    EXPECT_EQ("Scanner", Text(GetDlgItem(main, ConsoleInstall::kFirstTab)));
    EXPECT_EQ("Updates", Text(GetDlgItem(main, ConsoleInstall::kFirstTab + 1)));
    EXPECT_EQ("Quarantine", Text(GetDlgItem(main, ConsoleInstall::kFirstTab + 2)));
    EXPECT_TRUE(IsWindowVisible(Page("Virus scanner")));
    EXPECT_FALSE(IsWindowVisible(Page("Updates")));
    Select(2);
    EXPECT_FALSE(IsWindowVisible(Page("Virus scanner")));
    EXPECT_TRUE(IsWindowVisible(Page("Quarantine")));
}

TEST_F(SamplePlugins, UpdatesShowTheBackupSizeAndSwitchTheStartWithWindows)
{
    // With the value gone first, text found after the first click shows that the click wrote it.
    autoStart.Delete();
    HWND page = Page("Updates");
    ASSERT_NE(nullptr, page);
    EXPECT_EQ("Backup of the previous version: 250 MB", Text(GetDlgItem(page, 102)));
    Select(1);
    HWND startWithWindows = GetDlgItem(page, 120);
    DWORD_PTR ignored = 0;
    SendMessageTimeoutA(startWithWindows, BM_CLICK, 0, 0, SMTO_BLOCK, 5000, &ignored);
    EXPECT_FALSE(autoStart.ReadString().empty());
    SendMessageTimeoutA(startWithWindows, BM_CLICK, 0, 0, SMTO_BLOCK, 5000, &ignored);
    EXPECT_TRUE(autoStart.ReadString().empty());
}

TEST_F(SamplePlugins, AFinishedScanReachesTheQuarantine)
{
    HWND scanner = Page("Virus scanner");
    HWND quarantine = Page("Quarantine");
    ASSERT_NE(nullptr, scanner);
    ASSERT_NE(nullptr, quarantine);
    EXPECT_EQ("Last scan: no report yet", Text(GetDlgItem(quarantine, 102)));
    // Posted rather than sent, so the test does not sit inside the click while the scan runs; the
    // wait below polls for the outcome instead.
    PostMessageA(GetDlgItem(scanner, 110), BM_CLICK, 0, 0);
    EXPECT_TRUE(WindowProbe::WaitUntil([&] {
        return Text(GetDlgItem(quarantine, 102)) == "Last scan: no threats found, nothing new in quarantine";
    }));
    // Read without another wait: the scanner's own line must already be set when the quarantine
    // page shows the result.
    EXPECT_NE(std::string::npos, Text(GetDlgItem(scanner, 102)).find("no threats found"));
}

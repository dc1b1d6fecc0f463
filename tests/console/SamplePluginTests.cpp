// The shipped sample plug-ins in the real console: their tabs, the backup size
// and auto-start switch of the updates page, and a scan that the quarantine
// page hears about.
#include <gtest/gtest.h>
#include <windows.h>
#include <string>
#include <vector>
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
    void SetUp() override
    {
        for (const char* name : {"scanner.dll", "updates.dll", "quarantine.dll"}) {
            ASSERT_TRUE(install.folder.CopyFromBuild(name));
        }
        install.folder.Write("quarantine.ini", quarantineIni);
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

    // What quarantine.ini holds when the console starts.
    std::string quarantineIni = "[Quarantine]\r\nItem0=EICAR-Test-File\r\n";
    // Declared before install and therefore destroyed after it.
    RegistryValueGuard autoStart{HKEY_LOCAL_MACHINE, SuiteNames::kRunKey, SuiteNames::kAutoStartValue};
    ConsoleInstall install;
    HWND main = nullptr;
};

// quarantine.ini as people write it: names in any case, blanks and quotes
// around values, a name twice, comments, a value longer than a path, an
// empty value that ends the list, and the same names in another section.
class QuarantineList : public SamplePlugins {
protected:
    QuarantineList()
    {
        quarantineIni = "[Other]\r\nItem0=wrong section\r\n"
                        "[quarantine]\r\n"
                        "  item0 =  \"Quoted value\"  \r\n"
                        "ITEM1='single'\r\n"
                        "Item1=second of two\r\n"
                        "Item2 = a=b=c ; not a comment\r\n"
                        ";Item3=commented out\r\n"
                        "Item3=" + std::string(300, 'L') + "\r\n"
                        "Item4=last\r\n"
                        "Item5=\"\"\r\n"
                        "Item6=after the empty one\r\n";
    }

    std::vector<std::string> Listed() const
    {
        HWND list = GetDlgItem(Page("Quarantine"), 130);
        std::vector<std::string> items;
        DWORD_PTR count = 0;
        if (!SendMessageTimeoutA(list, LB_GETCOUNT, 0, 0, SMTO_BLOCK, 5000, &count)) return items;
        // Read as UTF-16: the text of another process's list box comes over whole that way.
        for (DWORD_PTR i = 0; i < count; ++i) {
            wchar_t wide[512] = L"";
            DWORD_PTR ignored = 0;
            SendMessageTimeoutW(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(wide), SMTO_BLOCK, 5000, &ignored);
            char text[1024] = "";
            WideCharToMultiByte(CP_ACP, 0, wide, -1, text, sizeof(text), nullptr, nullptr);
            items.push_back(text);
        }
        return items;
    }
};

}  // namespace

TEST_F(QuarantineList, ItemsUpToTheFirstMissingOrEmptyOneAsTheProfileReadsThem)
{
    const std::vector<std::string> expected = {"Quoted value", "single", "a=b=c ; not a comment",
                                               std::string(MAX_PATH - 1, 'L'), "last"};
    EXPECT_EQ(expected, Listed());
}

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

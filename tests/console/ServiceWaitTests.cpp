// The wait for the suite's services through the real tethra.dll and the
// service stand-in: unseen when they run, shown while they are late, and the
// way out when they never come.
#include <gtest/gtest.h>
#include <SuiteNames.h>
#include <windows.h>
#include <string>
#include <vector>
#include <RegistryValueGuard.h>
#include <WindowProbe.h>
#include "ConsoleInstall.h"

namespace {

class ServiceWait : public ::testing::Test {
protected:
    void SetUp() override
    {
        install.WriteSettings("Plugin0000=rec_a.dll\r\n");
        ASSERT_TRUE(install.AddPlugin("rec_a.dll"));
    }

    // Starts the console without services and answers its visible wait dialog.
    HWND WaitDialog()
    {
        if (!install.StartConsole("/trace", install.folder.File("trace.txt"))) return nullptr;
        HWND dialog = nullptr;
        WindowProbe::WaitUntil([&] { return (dialog = install.OtherDialog()) != nullptr; });
        return dialog;
    }

    RegistryValueGuard placement{HKEY_CURRENT_USER, "Software\\Tresmark\\Haldrex\\tolvane", "WindowPlacement"};
    ConsoleInstall install;
};

std::string Text(HWND window)
{
    char text[256] = "";
    GetWindowTextA(window, text, sizeof(text));
    return text;
}

}  // namespace

TEST_F(ServiceWait, RunningServicesAreProbedOnceAndTheWaitIsNeverSeen)
{
    ASSERT_TRUE(install.StartServices());
    const ServiceLinkRecord before = install.ServiceCounts();
    const std::string trace = install.folder.File("trace.txt");
    ASSERT_TRUE(install.StartConsole("/trace", trace));
    HWND main = install.WaitForMainWindow();
    ASSERT_NE(nullptr, main);
    const ServiceLinkRecord after = install.ServiceCounts();
    EXPECT_EQ(1, after.opened - before.opened);
    EXPECT_EQ(1, after.released - before.released);
    EXPECT_EQ(1, after.closed - before.closed);
    EXPECT_EQ(before.openConnections, after.openConnections);
    // The main window shows only after the wait ended; the wait traces when it has to wait.
    ASSERT_TRUE(install.StopConsole());
    EXPECT_EQ("TOLVANE: init instance\nTOLVANE: closing all popup dialogs\nTOLVANE: exit instance\n",
              install.folder.Read("trace.txt"));
}

TEST_F(ServiceWait, LateServicesShowTheWaitUntilTheyAnswer)
{
    install.WriteSettings("Plugin0000=rec_a.dll\r\n",
                          "[LangSupport]\r\nIDS_STC_WAITFORTETHRA=\"Services are late\"\r\n");
    HWND dialog = WaitDialog();
    ASSERT_NE(nullptr, dialog);
    EXPECT_EQ("Services are late", Text(GetDlgItem(dialog, 2191)));
    EXPECT_EQ("&Abort", Text(GetDlgItem(dialog, IDOK)));
    EXPECT_TRUE(install.PluginLog().empty());
    EXPECT_NE(std::string::npos, install.folder.Read("trace.txt").find("TOLVANE: waiting for the services\n"));
    // Two seconds late: the console has kept probing meanwhile.
    Sleep(2000);
    ASSERT_TRUE(install.StartServices());
    EXPECT_TRUE(WindowProbe::WaitUntil([&] { return !IsWindow(dialog) || !IsWindowVisible(dialog); }));
    EXPECT_NE(nullptr, install.WaitForMainWindow());
    EXPECT_FALSE(install.PluginLog().empty());
    EXPECT_EQ(1, install.ServiceCounts().opened);
}

TEST_F(ServiceWait, AnEmptyTextInTheSettingsLeavesTheTemplates)
{
    install.WriteSettings("", "[LangSupport]\r\nIDS_STC_WAITFORTETHRA=\"\"\r\n");
    HWND dialog = WaitDialog();
    ASSERT_NE(nullptr, dialog);
    EXPECT_EQ("Please wait for the Haldrex services to start", Text(GetDlgItem(dialog, 2191)));
}

TEST_F(ServiceWait, AbortOrEscapeEndsTheConsoleWithoutPluginsAndSavesThePlacement)
{
    struct Case {
        const char* name;
        void (*giveUp)(HWND dialog);
    } cases[] = {
        {"button", [](HWND dialog) { PostMessageA(GetDlgItem(dialog, IDOK), BM_CLICK, 0, 0); }},
        {"escape", [](HWND dialog) { PostMessageA(dialog, WM_KEYDOWN, VK_ESCAPE, 0); }},
    };
    for (const Case& c : cases) {
        placement.Delete();
        HWND dialog = WaitDialog();
        ASSERT_NE(nullptr, dialog) << c.name;
        c.giveUp(dialog);
        EXPECT_TRUE(install.Console().Wait(10000)) << c.name;
        EXPECT_TRUE(install.PluginLog().empty()) << c.name;
        DWORD type = 0;
        std::vector<BYTE> stored;
        EXPECT_TRUE(placement.Read(&type, &stored)) << c.name;
        EXPECT_EQ(44u, stored.size()) << c.name;
    }
}

// A replacer's signal or a close request while the console waits: the console
// ends at once, before any plug-in or the news popup.
TEST_F(ServiceWait, CloseRequestDuringTheWaitEndsTheConsoleWithoutPluginsOrNews)
{
    struct Case {
        const char* name;
        void (*close)(HWND main);
    } cases[] = {
        {"QX_SIGNAL_OUT", [](HWND main) { PostMessageA(main, RegisterWindowMessageA(SuiteNames::kSignalOutMessage), 0, 0); }},
        {"WM_CLOSE", [](HWND main) { PostMessageA(main, WM_CLOSE, 0, 0); }},
    };
    for (const Case& c : cases) {
        HWND dialog = WaitDialog();
        ASSERT_NE(nullptr, dialog) << c.name;
        HWND main = install.MainWindow();
        ASSERT_NE(nullptr, main) << c.name;
        c.close(main);
        EXPECT_TRUE(install.Console().Wait(10000)) << c.name;
        // Services that come now find no console to go on with.
        ASSERT_TRUE(install.StartServices()) << c.name;
        EXPECT_TRUE(install.PluginLog().empty()) << c.name;
        EXPECT_EQ(0u, install.NewsStarts()) << c.name;
        install.StopServices();
    }
}

// The first start clears "FirstTime" after a wait of any length; what another
// program wrote to the file meanwhile stays.
TEST_F(ServiceWait, FirstTimeKeepsWhatOthersWroteDuringTheWait)
{
    install.WriteSettings("FirstTime=1\r\nPlugin0000=rec_a.dll\r\n");
    HWND dialog = WaitDialog();
    ASSERT_NE(nullptr, dialog);
    const std::string path = install.folder.File("tolvane.ini");
    ASSERT_TRUE(WritePrivateProfileStringA("Settings", "EnableNews", "0", path.c_str()));
    ASSERT_TRUE(WritePrivateProfileStringA("Settings", "OMBRIX_Status", "1", path.c_str()));
    ASSERT_TRUE(install.StartServices());
    ASSERT_NE(nullptr, install.WaitForMainWindow());
    ASSERT_TRUE(WindowProbe::WaitUntil(
        [&] { return GetPrivateProfileIntA("Settings", "FirstTime", -1, path.c_str()) == 0; }));
    char value[16] = "";
    GetPrivateProfileStringA("Settings", "EnableNews", "missing", value, sizeof(value), path.c_str());
    EXPECT_STREQ("0", value);
    GetPrivateProfileStringA("Settings", "OMBRIX_Status", "missing", value, sizeof(value), path.c_str());
    EXPECT_STREQ("1", value);
    GetPrivateProfileStringA("Settings", "Plugin0000", "missing", value, sizeof(value), path.c_str());
    EXPECT_STREQ("rec_a.dll", value);
    EXPECT_EQ(0u, install.NewsStarts());
}

// The main window of the real console: its look in pixels, starting hidden,
// the news popup, the keyboard and the window placement across runs.
#include <gtest/gtest.h>
#include <windows.h>
#include <string>
#include <vector>
#include <RegistryValueGuard.h>
#include <ScreenImage.h>
#include <WindowProbe.h>
#include "ConsoleInstall.h"
#include "SuiteNames.h"

namespace {

const COLORREF kCaptionRed = RGB(204, 0, 0);
const COLORREF kPageBlue = RGB(0, 64, 255);
const COLORREF kPageGreen = RGB(0, 160, 64);
const char kProfileKey[] = "Software\\Tresmark\\Haldrex\\tolvane";
const UINT kPlacementSize = 44;

RECT ClientOnScreen(HWND window)
{
    RECT client;
    GetClientRect(window, &client);
    MapWindowPoints(window, HWND_DESKTOP, reinterpret_cast<POINT*>(&client), 2);
    return client;
}

// Where the selected plug-in's page lies in the main window's client area.
RECT PageRect(HWND main)
{
    RECT client;
    GetClientRect(main, &client);
    return RECT{108, 43, client.right - 183, client.bottom - 25};
}

// The red pixels of a tab (its icon when selected).
int RedInTab(const ScreenImage& image, const RECT& clientOnScreen, int tab)
{
    const RECT rect = {clientOnScreen.left + 24, clientOnScreen.top + 40 + 85 * tab, clientOnScreen.left + 108,
                       clientOnScreen.top + 122 + 85 * tab};
    return image.Count(rect, kCaptionRed);
}

// The pixels of the main window's client area once the page shows its colour
// and the selected tab its red icon.
ScreenImage PaintedClient(HWND main, POINT pagePoint, COLORREF pageColor, int selectedTab)
{
    const RECT client = ClientOnScreen(main);
    WindowProbe::WaitUntil([&] {
        ScreenImage image(client);
        return image.At(client.left + pagePoint.x, client.top + pagePoint.y) == pageColor &&
               RedInTab(image, client, selectedTab) > 20;
    });
    return ScreenImage(client);
}

void RoundTrip(HWND window)
{
    DWORD_PTR ignored = 0;
    SendMessageTimeoutA(window, WM_NULL, 0, 0, SMTO_BLOCK, 5000, &ignored);
}

class MainWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        placement.Delete();
        ASSERT_TRUE(install.StartServices());
    }

    // Two plug-ins with pages of their own colours.
    void InstallTwoPlugins(const std::string& moreSettings = "")
    {
        install.WriteSettings("Plugin0000=rec_a.dll\r\nPlugin0001=rec_b.dll\r\n" + moreSettings);
        ASSERT_TRUE(install.AddPlugin("rec_a.dll", "Color=0xFF4000\r\n"));
        ASSERT_TRUE(install.AddPlugin("rec_b.dll", "Color=0x40A000\r\n"));
    }

    RegistryValueGuard placement{HKEY_CURRENT_USER, kProfileKey, "WindowPlacement"};
    ConsoleInstall install;
};

}  // namespace

TEST_F(MainWindow, CaptionBarTabsAndPageInPixels)
{
    InstallTwoPlugins();
    ASSERT_TRUE(install.StartConsole());
    HWND main = install.WaitForMainWindow();
    ASSERT_NE(nullptr, main);
    const RECT page = PageRect(main);
    const POINT pageMiddle = {(page.left + page.right) / 2, (page.top + page.bottom) / 2};
    ScreenImage image = PaintedClient(main, pageMiddle, kPageBlue, 0);
    const RECT onScreen = ClientOnScreen(main);
    auto at = [&](int x, int y) { return image.At(onScreen.left + x, onScreen.top + y); };

    // The caption bar: rows 1 to 20 inside the one-pixel border.
    // The caption bar from row 1; the tiled picture starts at row 20.
    EXPECT_EQ(kCaptionRed, at(250, 1));
    EXPECT_EQ(kCaptionRed, at(250, 19));
    EXPECT_NE(kCaptionRed, at(250, 21));
    EXPECT_EQ(RGB(0, 0, 0), at(0, 40)) << "border";

    // The selected plug-in's page fills the page rectangle, and only that.
    EXPECT_EQ(kPageBlue, at(page.left, page.top));
    EXPECT_EQ(kPageBlue, at(page.left, page.bottom - 1));
    EXPECT_EQ(kPageBlue, at(pageMiddle.x, pageMiddle.y));
    EXPECT_NE(kPageBlue, at(page.left - 1, pageMiddle.y));
    EXPECT_NE(kPageBlue, at(pageMiddle.x, page.top - 1));
    EXPECT_NE(kPageBlue, at(pageMiddle.x, page.bottom));

    // Tabs: the selected one shows its red icon, the other its grey one.
    auto redIn = [&](const ScreenImage& picture, int tab) { return RedInTab(picture, onScreen, tab); };
    EXPECT_GT(redIn(image, 0), 20);
    EXPECT_EQ(0, redIn(image, 1));

    DWORD_PTR ignored = 0;
    SendMessageTimeoutA(main, WM_COMMAND, ConsoleInstall::kFirstTab + 1, 0, SMTO_BLOCK, 5000, &ignored);
    ScreenImage second = PaintedClient(main, pageMiddle, kPageGreen, 1);
    EXPECT_EQ(kPageGreen, second.At(onScreen.left + pageMiddle.x, onScreen.top + pageMiddle.y));
    EXPECT_EQ(0, redIn(second, 0));
    EXPECT_GT(redIn(second, 1), 20);
}

// Each of the first four tabs has its pair of icons: the fourth shows its red
// one when it is selected, like the first.
TEST_F(MainWindow, TheFourthTabHasItsIconsToo)
{
    install.WriteSettings("Plugin0000=rec_a.dll\r\nPlugin0001=rec_b.dll\r\nPlugin0002=rec_c.dll\r\n"
                          "Plugin0003=rec_d.dll\r\n");
    for (const char* name : {"rec_a.dll", "rec_b.dll", "rec_c.dll"}) ASSERT_TRUE(install.AddPlugin(name));
    ASSERT_TRUE(install.AddPlugin("rec_d.dll", "Color=0x40A000\r\n"));
    ASSERT_TRUE(install.StartConsole());
    HWND main = install.WaitForMainWindow();
    ASSERT_NE(nullptr, main);
    const RECT page = PageRect(main);
    const POINT pageMiddle = {(page.left + page.right) / 2, (page.top + page.bottom) / 2};
    DWORD_PTR ignored = 0;
    SendMessageTimeoutA(main, WM_COMMAND, ConsoleInstall::kFirstTab + 3, 0, SMTO_BLOCK, 5000, &ignored);
    const ScreenImage image = PaintedClient(main, pageMiddle, kPageGreen, 3);
    const RECT onScreen = ClientOnScreen(main);
    EXPECT_GT(RedInTab(image, onScreen, 3), 20);
    EXPECT_EQ(0, RedInTab(image, onScreen, 0));
}

TEST_F(MainWindow, EscapeAndEnterDoNothing)
{
    InstallTwoPlugins();
    ASSERT_TRUE(install.StartConsole());
    HWND main = install.WaitForMainWindow();
    ASSERT_NE(nullptr, main);
    PostMessageA(main, WM_KEYDOWN, VK_ESCAPE, 0);
    PostMessageA(main, WM_KEYDOWN, VK_RETURN, 0);
    PostMessageA(GetDlgItem(main, ConsoleInstall::kFirstTab), WM_KEYDOWN, VK_ESCAPE, 0);
    // A marker posted after the keys: once a plug-in heard it, the keys were handled.
    PostMessageA(main, SuiteNames::kConsoleSignalMessage, 27, 42);
    ASSERT_TRUE(WindowProbe::WaitUntil([&] {
        const std::vector<std::string> heard = LinesOf(install.PluginLog(), "rec_a.dll");
        return !heard.empty() && heard.back() == "27 42";
    }));
    EXPECT_TRUE(install.Console().Running());
    EXPECT_TRUE(IsWindowVisible(main));
}

TEST_F(MainWindow, AutoMinNeverShowsTheWindowUntilShowIsChosen)
{
    // rec_a watches, from inside the console, every top-level window that shows.
    install.WriteSettings("Product=\"Hidden Console\"\r\nAutoMin=1\r\nPlugin0000=rec_a.dll\r\n");
    ASSERT_TRUE(install.AddPlugin("rec_a.dll", "WatchShows=1\r\n"));
    auto shows = [&] {
        size_t count = 0;
        for (const std::string& line : LinesOf(install.PluginLog(), "rec_a.dll")) count += line == "shown Hidden Console";
        return count;
    };
    ASSERT_TRUE(install.StartConsole());
    HWND tray = nullptr;
    ASSERT_TRUE(WindowProbe::WaitUntil([&] { return (tray = install.TrayWindow()) != nullptr; }));
    HWND main = install.MainWindow();
    ASSERT_NE(nullptr, main);
    // Its start-up is over once it answered twice: the dialog manager's show
    // and the modal loop's first idle came before.
    RoundTrip(main);
    RoundTrip(main);
    EXPECT_FALSE(IsWindowVisible(main));
    EXPECT_EQ(0u, shows());

    // A double click on the tray icon runs Show.
    PostMessageA(tray, ConsoleInstall::kTrayNotify, ConsoleInstall::kTrayId, WM_LBUTTONDBLCLK);
    EXPECT_TRUE(WindowProbe::WaitUntil([&] { return IsWindowVisible(main) != FALSE; }));
    // The watcher writes once the window has handled its change.
    EXPECT_TRUE(WindowProbe::WaitUntil([&] { return shows() == 1; })) << "the watcher sees a window that is shown";
}

TEST_F(MainWindow, FirstTimeSkipsTheNewsPopupOnceAndClearsTheKey)
{
    install.WriteSettings("FirstTime=1\r\nAutoMin=0\r\n");
    ASSERT_TRUE(install.StartConsole());
    ASSERT_NE(nullptr, install.WaitForMainWindow());
    EXPECT_EQ(0, GetPrivateProfileIntA("Settings", "FirstTime", -1, install.folder.File("tolvane.ini").c_str()));
    ASSERT_TRUE(install.StopConsole());

    ASSERT_TRUE(install.StartConsole());
    ASSERT_NE(nullptr, install.WaitForMainWindow());
    ASSERT_TRUE(WindowProbe::WaitUntil([&] { return install.NewsStarts() >= 1; }));
    // The popup the second run started has logged; one from the first would have come before it.
    EXPECT_EQ(1u, install.NewsStarts());
}

TEST_F(MainWindow, WithoutFirstTimeTheNewsPopupStartsEveryTimeAndTheFileStays)
{
    const std::string settings = "[Settings]\r\nProduct=\"Scratch Console\"\r\n";
    install.folder.Write("tolvane.ini", settings);
    for (size_t run = 1; run <= 2; ++run) {
        ASSERT_TRUE(install.StartConsole());
        ASSERT_NE(nullptr, install.WaitForMainWindow());
        EXPECT_TRUE(WindowProbe::WaitUntil([&] { return install.NewsStarts() == run; })) << run;
        ASSERT_TRUE(install.StopConsole());
    }
    EXPECT_EQ(settings, install.folder.Read("tolvane.ini"));
}

TEST_F(MainWindow, PlacementIsKeptAcrossRunsWithoutItsShowState)
{
    ASSERT_TRUE(install.StartConsole());
    HWND main = install.WaitForMainWindow();
    ASSERT_NE(nullptr, main);
    SetWindowPos(main, nullptr, 150, 120, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    RECT moved;
    GetWindowRect(main, &moved);
    ASSERT_TRUE(install.StopConsole());

    DWORD type = 0;
    std::vector<BYTE> stored;
    ASSERT_TRUE(placement.Read(&type, &stored));
    EXPECT_EQ(static_cast<DWORD>(REG_BINARY), type);
    ASSERT_EQ(kPlacementSize, stored.size());
    // Stored as minimized: the next run shows the window normally all the same.
    WINDOWPLACEMENT saved;
    memcpy(&saved, stored.data(), kPlacementSize);
    saved.showCmd = SW_SHOWMINIMIZED;
    HKEY key = nullptr;
    ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyExA(HKEY_CURRENT_USER, kProfileKey, 0, KEY_SET_VALUE, &key));
    RegSetValueExA(key, "WindowPlacement", 0, REG_BINARY, reinterpret_cast<const BYTE*>(&saved), kPlacementSize);
    RegCloseKey(key);

    ASSERT_TRUE(install.StartConsole());
    main = install.WaitForMainWindow();
    ASSERT_NE(nullptr, main);
    RECT again;
    GetWindowRect(main, &again);
    EXPECT_EQ(moved.left, again.left);
    EXPECT_EQ(moved.top, again.top);
    EXPECT_EQ(moved.right - moved.left, again.right - again.left);
    EXPECT_FALSE(IsIconic(main));
}

TEST_F(MainWindow, APlacementEntirelyOffTheScreenIsNotApplied)
{
    struct Case {
        RECT stored;
        bool applied;
    } cases[] = {
        {{20000, 20000, 20700, 20460}, false},  // a monitor that is gone
        {{-300, 100, 400, 560}, true},          // partly visible
    };
    for (const Case& c : cases) {
        WINDOWPLACEMENT stored = {};
        stored.length = kPlacementSize;
        stored.showCmd = SW_SHOWNORMAL;
        stored.rcNormalPosition = c.stored;
        HKEY key = nullptr;
        ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExA(HKEY_CURRENT_USER, kProfileKey, 0, nullptr, 0, KEY_SET_VALUE,
                                                 nullptr, &key, nullptr));
        RegSetValueExA(key, "WindowPlacement", 0, REG_BINARY, reinterpret_cast<const BYTE*>(&stored),
                       kPlacementSize);
        RegCloseKey(key);

        ASSERT_TRUE(install.StartConsole());
        HWND main = install.WaitForMainWindow();
        ASSERT_NE(nullptr, main);
        RECT shown;
        GetWindowRect(main, &shown);
        EXPECT_EQ(c.applied, shown.left == c.stored.left) << c.stored.left;
        const RECT screen = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
        RECT common;
        EXPECT_TRUE(IntersectRect(&common, &shown, &screen)) << c.stored.left;
        ASSERT_TRUE(install.StopConsole());
    }
}

TEST_F(MainWindow, WindowsEndingTheSessionClosesTheConsoleInOrder)
{
    InstallTwoPlugins();
    ASSERT_TRUE(install.StartConsole());
    HWND main = install.WaitForMainWindow();
    ASSERT_NE(nullptr, main);
    const size_t shown = install.PluginLog().size();
    DWORD_PTR allowed = 0;
    ASSERT_TRUE(SendMessageTimeoutA(main, WM_QUERYENDSESSION, 0, 0, SMTO_BLOCK, 5000, &allowed));
    EXPECT_EQ(static_cast<DWORD_PTR>(TRUE), allowed);
    ASSERT_TRUE(install.Console().Wait(10000));
    const std::vector<std::string> log = install.PluginLog();
    EXPECT_EQ((std::vector<std::string>{"rec_a.dll 10 2", "rec_b.dll 10 2", "rec_a.dll 4 0", "rec_b.dll 4 0",
                                        "rec_a.dll 1 0", "rec_b.dll 1 0"}),
              std::vector<std::string>(log.begin() + shown, log.end()));
}

// The console installs the skinning hook for its thread before its window
// runs: a dialog a plug-in opens there gets the flat frames. The system's own
// client edge is a sunken one, grey outside and dark inside.
TEST_F(MainWindow, DialogsOnTheConsolesThreadAreSkinned)
{
    install.WriteSettings("Plugin0000=rec_a.dll\r\n");
    ASSERT_TRUE(install.AddPlugin("rec_a.dll", "FieldDialog=1\r\n"));
    ASSERT_TRUE(install.StartConsole());
    ASSERT_NE(nullptr, install.WaitForMainWindow());
    HWND dialog = nullptr;
    ASSERT_TRUE(WindowProbe::WaitUntil([&] { return (dialog = FindWindowA("#32770", "Recorded field")) != nullptr; }));
    HWND field = GetDlgItem(dialog, 100);
    ASSERT_NE(nullptr, field);
    // Away from the console's window, above everything.
    SetWindowPos(dialog, HWND_TOPMOST, 1000, 800, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    RedrawWindow(dialog, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
    RECT r = {};
    GetWindowRect(field, &r);
    ASSERT_TRUE(ScreenImage::WaitUntilStill(r));
    const ScreenImage image(r);
    const int midX = (r.left + r.right) / 2;
    const int midY = (r.top + r.bottom) / 2;
    EXPECT_EQ(GetSysColor(COLOR_3DDKSHADOW), image.At(midX, r.top));
    EXPECT_EQ(GetSysColor(COLOR_3DDKSHADOW), image.At(r.left, midY));
    EXPECT_EQ(GetSysColor(COLOR_BTNHIGHLIGHT), image.At(midX, r.top + 1));
    EXPECT_EQ(GetSysColor(COLOR_BTNHIGHLIGHT), image.At(r.left + 1, midY));
}

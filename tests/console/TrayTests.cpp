// The console's icon in the notification area, driven as the shell drives it:
// its callback message posted to the hidden window, the menu driven with keys.
#include <gtest/gtest.h>
#include <SuiteNames.h>
#include <windows.h>
#include <string>
#include <WindowProbe.h>
#include "ConsoleInstall.h"

namespace {

// The popup menu window a tracked menu shows.
HWND OpenMenu(DWORD processId, DWORD timeout = 10000)
{
    HWND menu = nullptr;
    WindowProbe::WaitUntil(
        [&] {
            menu = WindowProbe::FindTopLevel(processId, "#32768");
            return menu && IsWindowVisible(menu);
        },
        timeout);
    return menu && IsWindowVisible(menu) ? menu : nullptr;
}

// A right click on the icon, as the shell reports it, and the menu it opens.
// Under Wine a late activation from the step before can cancel a menu at
// once; the click is then given again, up to three times.
HWND RightClickMenu(HWND tray, DWORD processId)
{
    for (int attempt = 0; attempt < 3; ++attempt) {
        PostMessageA(tray, ConsoleInstall::kTrayNotify, ConsoleInstall::kTrayId, WM_RBUTTONUP);
        if (HWND menu = OpenMenu(processId, 4000)) return menu;
    }
    return nullptr;
}

LRESULT Notify(HWND tray, UINT message, WPARAM id, UINT mouse)
{
    DWORD_PTR result = 0xDEAD;
    SendMessageTimeoutA(tray, message, id, mouse, SMTO_BLOCK, 5000, &result);
    return static_cast<LRESULT>(result);
}

// A window of the test in the foreground, so a test sees the console come forward.
class ForegroundWindow {
public:
    ForegroundWindow()
    {
        window = CreateWindowExA(WS_EX_TOPMOST, "STATIC", "test", WS_POPUP | WS_VISIBLE, 900, 700, 40, 40, nullptr,
                                 nullptr, GetModuleHandleA(nullptr), nullptr);
        SetForegroundWindow(window);
    }
    ~ForegroundWindow() { DestroyWindow(window); }
    HWND window;
};

class Tray : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(install.StartServices());
        install.WriteSettings("Product=\"Tray Console\"\r\n",
                              "[LangSupport]\r\nIDS_TRAY_SHOW=\"&Reveal\"\r\nIDS_TRAY_CLOSE=\"&Hide\"\r\n"
                              "IDS_TRAY_EXIT=\"&Quit\"\r\n");
        ASSERT_TRUE(install.StartConsole());
        main = install.WaitForMainWindow();
        ASSERT_NE(nullptr, main);
        tray = install.TrayWindow();
        ASSERT_NE(nullptr, tray);
    }

    ConsoleInstall install;
    HWND main = nullptr;
    HWND tray = nullptr;
};

}  // namespace

TEST_F(Tray, RightClickShowsTheMenuInItsOrderWithTheSettingsTexts)
{
    const DWORD console = install.Console().Id();
    // By keys: Hide is second, and its text comes from "LangSupport".
    HWND menu = RightClickMenu(tray, console);
    ASSERT_NE(nullptr, menu);
    PostMessageA(menu, WM_CHAR, 'h', 0);
    EXPECT_TRUE(WindowProbe::WaitUntil([&] { return !IsWindowVisible(main); }));
    EXPECT_TRUE(IsIconic(main));
    EXPECT_TRUE(WindowProbe::WaitUntil([&] { return !IsWindowVisible(menu); }));

    // Down once is Reveal (Show).
    menu = RightClickMenu(tray, console);
    ASSERT_NE(nullptr, menu);
    PostMessageA(menu, WM_KEYDOWN, VK_DOWN, 0);
    PostMessageA(menu, WM_KEYDOWN, VK_RETURN, 0);
    EXPECT_TRUE(WindowProbe::WaitUntil([&] { return IsWindowVisible(main) && !IsIconic(main); }));
    EXPECT_TRUE(WindowProbe::WaitUntil([&] { return !IsWindowVisible(menu); }));

    // Down three times passes the separator and reaches Quit (Exit): the exit question.
    menu = RightClickMenu(tray, console);
    ASSERT_NE(nullptr, menu);
    for (int i = 0; i < 3; ++i) PostMessageA(menu, WM_KEYDOWN, VK_DOWN, 0);
    PostMessageA(menu, WM_KEYDOWN, VK_RETURN, 0);
    HWND question = nullptr;
    EXPECT_TRUE(WindowProbe::WaitUntil([&] { return (question = install.OtherDialog()) != nullptr; }));
    if (question) PostMessageA(question, WM_KEYDOWN, VK_ESCAPE, 0);
}

TEST_F(Tray, WithTheMenuOffARightClickOnlyBringsTheWindowForward)
{
    ForegroundWindow other;
    ASSERT_EQ(1, install.Signal(10, 0));
    EXPECT_EQ(0, Notify(tray, ConsoleInstall::kTrayNotify, ConsoleInstall::kTrayId, WM_RBUTTONUP));
    EXPECT_EQ(main, GetForegroundWindow());
    EXPECT_FALSE(IsWindowVisible(WindowProbe::FindTopLevel(install.Console().Id(), "#32768")));

    // Data 2 closes popups and leaves the menu off; data 1 brings it back.
    ASSERT_EQ(1, install.Signal(10, 2));
    EXPECT_EQ(0, Notify(tray, ConsoleInstall::kTrayNotify, ConsoleInstall::kTrayId, WM_RBUTTONUP));
    ASSERT_EQ(1, install.Signal(10, 1));
    HWND menu = RightClickMenu(tray, install.Console().Id());
    ASSERT_NE(nullptr, menu);
    PostMessageA(menu, WM_KEYDOWN, VK_ESCAPE, 0);
    EXPECT_TRUE(WindowProbe::WaitUntil([&] { return !IsWindowVisible(menu); }));
}

TEST_F(Tray, DoubleClickRunsShowEvenWithTheMenuOff)
{
    PostMessageA(main, WM_COMMAND, 2101, 0);  // Close: into the notification area
    ASSERT_TRUE(WindowProbe::WaitUntil([&] { return !IsWindowVisible(main); }));
    ASSERT_EQ(1, install.Signal(10, 0));
    EXPECT_EQ(1, Notify(tray, ConsoleInstall::kTrayNotify, ConsoleInstall::kTrayId, WM_LBUTTONDBLCLK));
    EXPECT_TRUE(IsWindowVisible(main));
    EXPECT_FALSE(IsIconic(main));
}

TEST_F(Tray, NotificationsOfAnotherIconAreIgnored)
{
    ForegroundWindow other;
    PostMessageA(main, WM_COMMAND, 2113, 0);  // the minimize button
    ASSERT_TRUE(WindowProbe::WaitUntil([&] { return !IsWindowVisible(main); }));
    EXPECT_EQ(0, Notify(tray, ConsoleInstall::kTrayNotify, ConsoleInstall::kTrayId + 1, WM_LBUTTONDBLCLK));
    EXPECT_EQ(0, Notify(tray, ConsoleInstall::kTrayNotify, ConsoleInstall::kTrayId + 1, WM_RBUTTONUP));
    EXPECT_FALSE(IsWindowVisible(main));
    EXPECT_EQ(other.window, GetForegroundWindow());
}

TEST_F(Tray, TaskbarCreatedAddsTheIconAgain)
{
    const UINT taskbarCreated = RegisterWindowMessageA(SuiteNames::kTaskbarCreatedMessage);
    DWORD_PTR ignored = 0;
    ASSERT_TRUE(SendMessageTimeoutA(main, taskbarCreated, 0, 0, SMTO_BLOCK, 5000, &ignored));
    HWND again = install.TrayWindow();
    ASSERT_NE(nullptr, again);
    EXPECT_NE(tray, again);
    EXPECT_FALSE(IsWindow(tray));
    // The new icon reports with WM_USER, and runs Show on a double click.
    PostMessageA(main, WM_COMMAND, 2101, 0);
    ASSERT_TRUE(WindowProbe::WaitUntil([&] { return !IsWindowVisible(main); }));
    EXPECT_EQ(0, Notify(again, ConsoleInstall::kTrayNotify, ConsoleInstall::kTrayId, WM_LBUTTONDBLCLK));
    EXPECT_EQ(1, Notify(again, WM_USER, ConsoleInstall::kTrayId, WM_LBUTTONDBLCLK));
    EXPECT_TRUE(IsWindowVisible(main));
}

TEST_F(Tray, TheIconGoesWithTheWindow)
{
    ASSERT_TRUE(install.StopConsole());
    EXPECT_FALSE(IsWindow(tray));
}

// The exit question of the tray menu: No changes nothing, Yes closes the console
// in order, and the tray shows no menu meanwhile.
#include <gtest/gtest.h>
#include <windows.h>
#include <string>
#include <vector>
#include <WindowProbe.h>
#include "ConsoleInstall.h"

namespace {

using Lines = std::vector<std::string>;

std::string Text(HWND window)
{
    char text[256] = "";
    GetWindowTextA(window, text, sizeof(text));
    return text;
}

LRESULT RightClick(HWND tray)
{
    DWORD_PTR result = 0xDEAD;
    SendMessageTimeoutA(tray, ConsoleInstall::kTrayNotify, ConsoleInstall::kTrayId, WM_RBUTTONUP, SMTO_BLOCK, 5000,
                        &result);
    return static_cast<LRESULT>(result);
}

class ExitQuestion : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(install.StartServices());
        install.WriteSettings("Plugin0000=rec_a.dll\r\nPlugin0001=rec_b.dll\r\n",
                              "[LangSupport]\r\nIDS_YES=\"Leave now\"\r\n");
        ASSERT_TRUE(install.AddPlugin("rec_a.dll"));
        ASSERT_TRUE(install.AddPlugin("rec_b.dll"));
        ASSERT_TRUE(install.StartConsole());
        main = install.WaitForMainWindow();
        ASSERT_NE(nullptr, main);
        tray = install.TrayWindow();
        ASSERT_NE(nullptr, tray);
        shown = install.PluginLog().size();
    }

    // Chooses Exit as the tray menu does and answers the question's window.
    HWND Ask()
    {
        PostMessageA(main, WM_COMMAND, 2102, 0);
        HWND question = nullptr;
        WindowProbe::WaitUntil([&] { return (question = install.OtherDialog()) != nullptr; });
        return question;
    }

    ConsoleInstall install;
    HWND main = nullptr;
    HWND tray = nullptr;
    size_t shown = 0;
};

}  // namespace

TEST_F(ExitQuestion, ShowsItsTextsAndSwitchesTheTrayMenuOffWhileOpen)
{
    HWND question = Ask();
    ASSERT_NE(nullptr, question);
    EXPECT_EQ("Exit Haldrex", Text(question));
    EXPECT_EQ("Do you realy want to leave Haldrex?", Text(GetDlgItem(question, 2115)));
    EXPECT_EQ("Leave now", Text(GetDlgItem(question, IDOK)));
    EXPECT_EQ("No", Text(GetDlgItem(question, IDCANCEL)));
    EXPECT_EQ(0, RightClick(tray));
    PostMessageA(GetDlgItem(question, IDCANCEL), BM_CLICK, 0, 0);
    ASSERT_TRUE(WindowProbe::WaitUntil([&] { return !IsWindow(question); }));

    // The menu is back. Under Wine a late change of the active window after the
    // question closed can end a menu as it opens, so a right click that shows
    // none is repeated; a menu that stays switched off never shows.
    HWND menu = nullptr;
    bool opened = false;
    for (int attempt = 0; attempt < 3 && !opened; ++attempt) {
        PostMessageA(tray, ConsoleInstall::kTrayNotify, ConsoleInstall::kTrayId, WM_RBUTTONUP);
        opened = WindowProbe::WaitUntil([&] {
            menu = WindowProbe::FindTopLevel(install.Console().Id(), "#32768");
            return menu && IsWindowVisible(menu);
        }, 4000);
    }
    ASSERT_TRUE(opened);
    PostMessageA(menu, WM_KEYDOWN, VK_ESCAPE, 0);
}

TEST_F(ExitQuestion, NoAndEscapeChangeNothing)
{
    for (const char* way : {"no", "escape"}) {
        HWND question = Ask();
        ASSERT_NE(nullptr, question) << way;
        if (std::string(way) == "no") {
            PostMessageA(GetDlgItem(question, IDCANCEL), BM_CLICK, 0, 0);
        } else {
            PostMessageA(question, WM_KEYDOWN, VK_ESCAPE, 0);
        }
        ASSERT_TRUE(WindowProbe::WaitUntil([&] { return !IsWindow(question); })) << way;
        EXPECT_TRUE(install.Console().Running()) << way;
        EXPECT_TRUE(IsWindowVisible(main)) << way;
        EXPECT_EQ(shown, install.PluginLog().size()) << way;
    }
}

TEST_F(ExitQuestion, YesClosesThePluginsInOrder)
{
    HWND question = Ask();
    ASSERT_NE(nullptr, question);
    PostMessageA(GetDlgItem(question, IDOK), BM_CLICK, 0, 0);
    ASSERT_TRUE(install.Console().Wait(10000));
    const Lines log = install.PluginLog();
    EXPECT_EQ((Lines{"rec_a.dll 10 2", "rec_b.dll 10 2", "rec_a.dll 4 0", "rec_b.dll 4 0", "rec_a.dll 1 0",
                     "rec_b.dll 1 0"}),
              Lines(log.begin() + shown, log.end()));
}

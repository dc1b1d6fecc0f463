// The plug-in host end to end: the real console loads copies of the recording
// plug-in from a scratch program folder and the tests read what each one was told.
#include <gtest/gtest.h>
#include <windows.h>
#include <tlhelp32.h>
#include <algorithm>
#include <string>
#include <vector>
#include <ScratchFolder.h>
#include "ConsoleInstall.h"

namespace {

using Lines = std::vector<std::string>;

// Whether the console process has a library of that file name loaded.
bool ModuleLoaded(DWORD processId, const char* fileName)
{
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPMODULE, processId);
    if (snapshot == INVALID_HANDLE_VALUE) return false;
    MODULEENTRY32 module = {};
    module.dwSize = sizeof(module);
    bool found = false;
    for (BOOL more = Module32First(snapshot, &module); more && !found; more = Module32Next(snapshot, &module)) {
        found = lstrcmpiA(module.szModule, fileName) == 0;
    }
    CloseHandle(snapshot);
    return found;
}

// A tab's rectangle in the main window's client coordinates.
RECT TabRect(HWND main, int index)
{
    RECT rect = {};
    HWND tab = GetDlgItem(main, ConsoleInstall::kFirstTab + index);
    if (!tab) return rect;
    GetWindowRect(tab, &rect);
    MapWindowPoints(HWND_DESKTOP, main, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

std::string Text(HWND window)
{
    char text[128] = "";
    GetWindowTextA(window, text, sizeof(text));
    return text;
}

// A tab click as the button reports it, handled before the call returns.
void ClickTab(HWND main, int index)
{
    DWORD_PTR ignored = 0;
    SendMessageTimeoutA(main, WM_COMMAND, ConsoleInstall::kFirstTab + index, 0, SMTO_BLOCK, 5000, &ignored);
}

class PluginHost : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(install.StartServices()); }

    HWND Start(const std::string& arguments = "")
    {
        if (!install.StartConsole(arguments)) return nullptr;
        return install.WaitForMainWindow();
    }

    ConsoleInstall install;
};

}  // namespace

TEST_F(PluginHost, ThreePluginsGetTabsDownTheLeftAndTheFirstIsSelected)
{
    install.WriteSettings("Plugin0000=rec_a.dll\r\nPlugin0001=rec_b.dll\r\nPlugin0002=rec_c.dll\r\n");
    ASSERT_TRUE(install.AddPlugin("rec_a.dll"));
    ASSERT_TRUE(install.AddPlugin("rec_b.dll", "Caption=Second\r\n"));
    ASSERT_TRUE(install.AddPlugin("rec_c.dll"));
    HWND main = Start("/trace:3");
    ASSERT_NE(nullptr, main);

    for (int i = 0; i < 3; ++i) {
        const RECT tab = TabRect(main, i);
        EXPECT_EQ(24, tab.left) << i;
        EXPECT_EQ(40 + 85 * i, tab.top) << i;
        EXPECT_EQ(108, tab.right) << i;
        EXPECT_EQ(122 + 85 * i, tab.bottom) << i;
    }
    EXPECT_EQ(nullptr, GetDlgItem(main, ConsoleInstall::kFirstTab + 3));
    EXPECT_EQ("rec_a", Text(GetDlgItem(main, ConsoleInstall::kFirstTab)));
    EXPECT_EQ("Second", Text(GetDlgItem(main, ConsoleInstall::kFirstTab + 1)));

    // Loading, then pages and tabs, then the first selected; the start record
    // names the program folder and the trace level.
    const Lines log = install.PluginLog();
    const std::string start = "0 " + install.folder.Path() + "|3";
    EXPECT_EQ((Lines{start, "2 0", "3 window", "2 0", "5 0"}), LinesOf(log, "rec_a.dll"));
    EXPECT_EQ((Lines{start, "2 0", "3 window", "2 0"}), LinesOf(log, "rec_b.dll"));
    ASSERT_GE(log.size(), 7u);
    EXPECT_EQ("rec_c.dll 2 0", log[5]) << "every plug-in is loaded before any page is created";
    EXPECT_EQ("rec_a.dll 3 window", log[6]);
}

TEST_F(PluginHost, AGapInTheKeysEndsTheList)
{
    install.WriteSettings("Plugin0000=rec_a.dll\r\nPlugin0002=rec_c.dll\r\n");
    ASSERT_TRUE(install.AddPlugin("rec_a.dll"));
    ASSERT_TRUE(install.AddPlugin("rec_c.dll"));
    HWND main = Start();
    ASSERT_NE(nullptr, main);
    EXPECT_FALSE(LinesOf(install.PluginLog(), "rec_a.dll").empty());
    EXPECT_TRUE(LinesOf(install.PluginLog(), "rec_c.dll").empty());
    EXPECT_EQ(nullptr, GetDlgItem(main, ConsoleInstall::kFirstTab + 1));
}

TEST_F(PluginHost, RelativeValuesAndFullPathsLoadFromInsideTheProgramFolder)
{
    // A full path is taken as it is, as long as it lies inside the program
    // folder (the trust tests hold the values that lead elsewhere).
    install.WriteSettings("Plugin0000=modules\\rec_near.dll\r\nPlugin0001=" + install.folder.File("full\\rec_full.dll") +
                          "\r\n");
    ASSERT_TRUE(install.AddPlugin("modules\\rec_near.dll"));
    ASSERT_TRUE(install.AddPlugin("full\\rec_full.dll"));
    HWND main = Start();
    ASSERT_NE(nullptr, main);
    EXPECT_FALSE(LinesOf(install.PluginLog("modules"), "rec_near.dll").empty());
    EXPECT_FALSE(LinesOf(install.PluginLog("full"), "rec_full.dll").empty());
    EXPECT_NE(nullptr, GetDlgItem(main, ConsoleInstall::kFirstTab + 1));
}

TEST_F(PluginHost, RejectedLibrariesAreUnloadedAndLeaveNoGap)
{
    // Refuses command 0; answers it with something else than 1; has no
    // "process_data" at all; then two good ones.
    install.WriteSettings("Plugin0000=rec_refuses.dll\r\nPlugin0001=rec_answers2.dll\r\nPlugin0002=noentry.dll\r\n"
                          "Plugin0003=missing.dll\r\nPlugin0004=rec_b.dll\r\nPlugin0005=rec_c.dll\r\n");
    ASSERT_TRUE(install.AddPlugin("rec_refuses.dll", "Accept=0\r\n"));
    ASSERT_TRUE(install.AddPlugin("rec_answers2.dll", "Accept=2\r\n"));
    ASSERT_TRUE(install.folder.CopyFromBuild("tethra.dll", "noentry.dll"));
    ASSERT_TRUE(install.AddPlugin("rec_b.dll"));
    ASSERT_TRUE(install.AddPlugin("rec_c.dll"));
    HWND main = Start();
    ASSERT_NE(nullptr, main);

    EXPECT_EQ((Lines{"0 " + install.folder.Path() + "|0"}), LinesOf(install.PluginLog(), "rec_refuses.dll"));
    EXPECT_FALSE(ModuleLoaded(install.Console().Id(), "rec_refuses.dll"));
    EXPECT_EQ((Lines{"0 " + install.folder.Path() + "|0"}), LinesOf(install.PluginLog(), "rec_answers2.dll"));
    EXPECT_FALSE(ModuleLoaded(install.Console().Id(), "rec_answers2.dll"));
    EXPECT_FALSE(ModuleLoaded(install.Console().Id(), "noentry.dll"));
    EXPECT_TRUE(ModuleLoaded(install.Console().Id(), "rec_b.dll"));
    EXPECT_EQ("rec_b", Text(GetDlgItem(main, ConsoleInstall::kFirstTab)));
    EXPECT_EQ("rec_c", Text(GetDlgItem(main, ConsoleInstall::kFirstTab + 1)));
    EXPECT_EQ(40 + 85, TabRect(main, 1).top);
}

TEST_F(PluginHost, SelectionAsksTheSelectedPluginFirst)
{
    install.WriteSettings("Plugin0000=rec_a.dll\r\nPlugin0001=rec_b.dll\r\nPlugin0002=rec_stays.dll\r\n");
    ASSERT_TRUE(install.AddPlugin("rec_a.dll"));
    ASSERT_TRUE(install.AddPlugin("rec_b.dll"));
    ASSERT_TRUE(install.AddPlugin("rec_stays.dll", "Leave=0\r\n"));
    HWND main = Start();
    ASSERT_NE(nullptr, main);
    const size_t loaded = install.PluginLog().size();

    ClickTab(main, 1);
    ClickTab(main, 1);   // the selected tab again: nothing
    ClickTab(main, 3);   // just past the last plug-in: nothing
    ClickTab(main, 5);   // no such plug-in: nothing
    Lines log = install.PluginLog();
    EXPECT_EQ((Lines{"rec_a.dll 6 0", "rec_b.dll 5 0"}), Lines(log.begin() + loaded, log.end()));

    // A plug-in that refuses to be left keeps the selection.
    ClickTab(main, 2);
    ClickTab(main, 0);
    log = install.PluginLog();
    EXPECT_EQ((Lines{"rec_b.dll 6 0", "rec_stays.dll 5 0", "rec_stays.dll 6 0"}),
              Lines(log.begin() + loaded + 2, log.end()));
}

TEST_F(PluginHost, APluginWithoutAPageKeepsItsTab)
{
    install.WriteSettings("Plugin0000=rec_nopage.dll\r\nPlugin0001=rec_b.dll\r\n");
    ASSERT_TRUE(install.AddPlugin("rec_nopage.dll", "Page=0\r\n"));
    ASSERT_TRUE(install.AddPlugin("rec_b.dll"));
    HWND main = Start();
    ASSERT_NE(nullptr, main);
    EXPECT_NE(nullptr, GetDlgItem(main, ConsoleInstall::kFirstTab));
    ClickTab(main, 1);
    EXPECT_EQ("6 0", LinesOf(install.PluginLog(), "rec_nopage.dll").back());
    EXPECT_NE(nullptr, FindWindowExA(main, nullptr, "HaldrexFrameworkWindow", "rec_b.dll"));
}

TEST_F(PluginHost, ClosingTellsEveryPluginBeforeAnyIsUnloaded)
{
    install.WriteSettings("Plugin0000=rec_a.dll\r\nPlugin0001=rec_b.dll\r\nPlugin0002=rec_c.dll\r\n");
    for (const char* name : {"rec_a.dll", "rec_b.dll", "rec_c.dll"}) ASSERT_TRUE(install.AddPlugin(name));
    ASSERT_NE(nullptr, Start());
    const size_t shown = install.PluginLog().size();
    ASSERT_TRUE(install.StopConsole());
    const Lines log = install.PluginLog();
    EXPECT_EQ((Lines{"rec_a.dll 10 2", "rec_b.dll 10 2", "rec_c.dll 10 2", "rec_a.dll 4 0", "rec_b.dll 4 0",
                     "rec_c.dll 4 0", "rec_a.dll 1 0", "rec_b.dll 1 0", "rec_c.dll 1 0"}),
              Lines(log.begin() + shown, log.end()));
}

// The plug-ins are told while the main window is being destroyed, so that each
// frees a page that still stands, not one its parent already took with it.
TEST_F(PluginHost, EachPageStillStandsWhenItsPluginIsToldToFreeIt)
{
    install.WriteSettings("Plugin0000=rec_a.dll\r\nPlugin0001=rec_b.dll\r\n");
    for (const char* name : {"rec_a.dll", "rec_b.dll"}) ASSERT_TRUE(install.AddPlugin(name, "PageAtDestroy=1\r\n"));
    ASSERT_NE(nullptr, Start());
    ASSERT_TRUE(install.StopConsole());
    for (const char* name : {"rec_a.dll", "rec_b.dll"}) {
        const Lines lines = LinesOf(install.PluginLog(), name);
        EXPECT_NE(lines.end(), std::find(lines.begin(), lines.end(), "page alive")) << name;
        EXPECT_EQ(lines.end(), std::find(lines.begin(), lines.end(), "page gone")) << name;
    }
}

TEST_F(PluginHost, RelaysReachThePluginsCountedAtTheTime)
{
    // rec_b calls back while it is being loaded: only rec_a is counted yet.
    install.WriteSettings("Plugin0000=rec_a.dll\r\nPlugin0001=rec_b.dll\r\nPlugin0002=rec_c.dll\r\n");
    ASSERT_TRUE(install.AddPlugin("rec_a.dll"));
    ASSERT_TRUE(install.AddPlugin("rec_b.dll", "CallOnStart=27 7\r\nAnswer11=1\r\n"));
    ASSERT_TRUE(install.AddPlugin("rec_c.dll", "Answer11=1\r\n"));
    ASSERT_NE(nullptr, Start());
    Lines log = install.PluginLog();
    EXPECT_EQ((Lines{"rec_a.dll 0 " + install.folder.Path() + "|0", "rec_a.dll 2 0",
                     "rec_b.dll 0 " + install.folder.Path() + "|0", "rec_a.dll 27 7", "rec_b.dll 2 0"}),
              Lines(log.begin(), log.begin() + 5));

    // From another program: a broadcast reaches all, a question stops at the first that answers.
    const size_t before = log.size();
    EXPECT_EQ(1, install.Signal(29, 4));
    EXPECT_EQ(1, install.Signal(11, 9));
    log = install.PluginLog();
    EXPECT_EQ((Lines{"rec_a.dll 29 4", "rec_b.dll 29 4", "rec_c.dll 29 4", "rec_a.dll 11 9", "rec_b.dll 11 9"}),
              Lines(log.begin() + before, log.end()));
}

// The Instructions panel of the real console, driven by a test plug-in that
// sends signal 31 with chosen sections: its pages, arrows and counter, the
// more-help button that starts the help viewer at a topic, and the help
// button and F1, which open the compiled help file through the shell.
#include <gtest/gtest.h>
#include <windows.h>
#include <string>
#include <vector>
#include <ScreenImage.h>
#include <WindowProbe.h>
#include "ConsoleInstall.h"
#include "HelpSignalPage.h"
#include "HelpViewerStandins.h"

namespace {

const int kText = 2181;
const int kTitle = 2182;
const int kNext = 2183;
const int kPrevious = 2184;
const int kMoreHelp = 2185;
const int kCounter = 2186;
const int kHelpButton = 2112;
const COLORREF kPanelGrey = RGB(247, 247, 247);

// Section 100 ("Scanner") of three pages, 200 ("Single") of one.
const char kHelpIni[] =
    "[Pages]\r\n100=3\r\n200=1\r\n"
    "[Section_Name]\r\n100=Scanner\r\n200=Single\r\n"
    "[Scanner]\r\n"
    "101=\"Title one\"\r\n111=\"Text one\"\r\n"
    "102=\"Title two\"\r\n112=\"Text two\"\r\n"
    "103=\"Title three\"\r\n113=\"Text three\"\r\n"
    "[Single]\r\n201=\"Only title\"\r\n211=\"First line\\nSecond line\"\r\n"
    "[Help_Links]\r\nScanner=scan.htm\r\n";

std::string Text(HWND window)
{
    char text[2048] = "";
    GetWindowTextA(window, text, sizeof(text));
    return text;
}

// Separate bands of rows with dark (text) pixels in the window: its lines of text.
int TextLines(HWND window)
{
    RECT rect;
    GetWindowRect(window, &rect);
    const ScreenImage image(rect);
    int lines = 0;
    bool previousDark = false;
    for (int y = rect.top; y < rect.bottom; ++y) {
        bool dark = false;
        for (int x = rect.left; x < rect.right && !dark; ++x) dark = GetGValue(image.At(x, y)) < 128;
        if (dark && !previousDark) ++lines;
        previousDark = dark;
    }
    return lines;
}

RECT OnScreen(HWND window)
{
    RECT rect;
    GetWindowRect(window, &rect);
    return rect;
}

// What the panel shows: texts, and the arrows' state and font weight.
struct PanelState {
    std::string title;
    std::string text;
    std::string counter;
    bool nextEnabled;
    bool previousEnabled;
    LRESULT nextWeight;
    LRESULT previousWeight;
};

class HelpPanel : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(install.folder.CopyFromBuild("help_signal_plugin.dll"));
        ASSERT_TRUE(install.StartServices());
    }

    // Starts the console with the settings lines and help.ini ("" leaves it out).
    void Start(const std::string& helpIni, const std::string& settings = "", const std::string& arguments = "")
    {
        install.WriteSettings("Plugin0000=help_signal_plugin.dll\r\n" + settings);
        if (!helpIni.empty()) install.folder.Write("help.ini", helpIni);
        ASSERT_TRUE(install.StartConsole(arguments, arguments.empty() ? "" : install.folder.File("trace.txt")));
        main = install.WaitForMainWindow();
        ASSERT_NE(nullptr, main);
        page = FindWindowExA(main, nullptr, nullptr, HelpSignalPage::kTitle);
        ASSERT_NE(nullptr, page);
    }

    LRESULT ChooseSection(int section) const
    {
        DWORD_PTR result = 0;
        SendMessageTimeoutA(page, HelpSignalPage::kChooseSectionMessage, section, 0, SMTO_BLOCK, 5000, &result);
        return static_cast<LRESULT>(result);
    }

    // A command of the panel, handled when this returns.
    void Press(int id) const
    {
        DWORD_PTR ignored = 0;
        SendMessageTimeoutA(main, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(main, id)),
                            SMTO_BLOCK, 5000, &ignored);
    }

    HWND Item(int id) const { return GetDlgItem(main, id); }

    // The weight of the font the control draws with, as the test plug-in sees it inside the console.
    LRESULT Weight(int id) const
    {
        DWORD_PTR weight = 0;
        SendMessageTimeoutA(page, HelpSignalPage::kFontWeightMessage, id, 0, SMTO_BLOCK, 5000, &weight);
        return static_cast<LRESULT>(weight);
    }

    // Lets the console paint everything it has left to paint.
    // The console has painted what it changed, and the screen shows it.
    void Painted() const
    {
        RedrawWindow(main, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
        DWORD_PTR ignored = 0;
        SendMessageTimeoutA(main, WM_NULL, 0, 0, SMTO_NORMAL, 10000, &ignored);
        RECT window;
        GetWindowRect(main, &window);
        ScreenImage::WaitUntilStill(window);
    }

    PanelState State() const
    {
        return {Text(Item(kTitle)), Text(Item(kText)), Text(Item(kCounter)), IsWindowEnabled(Item(kNext)) != FALSE,
                IsWindowEnabled(Item(kPrevious)) != FALSE, Weight(kNext), Weight(kPrevious)};
    }

    ConsoleInstall install;
    HWND main = nullptr;
    HWND page = nullptr;
};

}  // namespace

TEST_F(HelpPanel, ThreePagesArePagedWithTheArrows)
{
    Start(kHelpIni);
    ASSERT_EQ(1, ChooseSection(100));
    const PanelState first = State();
    EXPECT_EQ("Title one", first.title);
    EXPECT_EQ("Text one", first.text);
    EXPECT_EQ("page 1 / 3", first.counter);
    EXPECT_FALSE(first.previousEnabled);
    EXPECT_TRUE(first.nextEnabled);

    Press(kNext);
    const PanelState second = State();
    EXPECT_EQ("Title two", second.title);
    EXPECT_EQ("Text two", second.text);
    EXPECT_EQ("page 2 / 3", second.counter);
    EXPECT_TRUE(second.previousEnabled);
    EXPECT_TRUE(second.nextEnabled);

    Press(kNext);
    const PanelState third = State();
    EXPECT_EQ("Title three", third.title);
    EXPECT_EQ("Text three", third.text);
    EXPECT_EQ("page 3 / 3", third.counter);
    EXPECT_TRUE(third.previousEnabled);
    EXPECT_FALSE(third.nextEnabled);

    // A usable arrow is bold, an unusable one normal; the title is bold throughout.
    EXPECT_EQ(FW_BOLD, first.nextWeight);
    EXPECT_EQ(FW_NORMAL, first.previousWeight);
    EXPECT_EQ(FW_BOLD, second.nextWeight);
    EXPECT_EQ(FW_BOLD, second.previousWeight);
    EXPECT_EQ(FW_NORMAL, third.nextWeight);
    EXPECT_EQ(FW_BOLD, third.previousWeight);
    EXPECT_EQ(FW_BOLD, Weight(kTitle));
    EXPECT_EQ(FW_NORMAL, Weight(kText));

    Press(kNext);
    const PanelState beyond = State();
    EXPECT_EQ(third.title, beyond.title);
    EXPECT_EQ(third.text, beyond.text);
    EXPECT_EQ(third.counter, beyond.counter);
    EXPECT_FALSE(beyond.nextEnabled);
    EXPECT_EQ(FW_NORMAL, beyond.nextWeight);

    Press(kPrevious);
    EXPECT_EQ("Title two", Text(Item(kTitle)));
    // Each signal starts again at page 1, also for the section on screen.
    ASSERT_EQ(1, ChooseSection(100));
    EXPECT_EQ("page 1 / 3", Text(Item(kCounter)));
}

// The old page is wiped with the panel's grey, and the background picture has
// the same grey there, so neither the wipe nor the labels' own background shows
// a patch: over the text and the title's room above it, every pixel is the
// grey or the ink of a text, before and after a change of page and section.
TEST_F(HelpPanel, ThePageIsWipedInTheGreyTheBackgroundHasThere)
{
    Start(kHelpIni);
    RECT wiped = OnScreen(Item(kText));
    wiped.top -= 25;
    const auto lightButNotGrey = [&] {
        const ScreenImage image(wiped);
        int count = 0;
        for (int y = wiped.top; y < wiped.bottom; ++y) {
            for (int x = wiped.left; x < wiped.right; ++x) {
                const COLORREF pixel = image.At(x, y);
                if (pixel != kPanelGrey && GetRValue(pixel) >= 200 && GetGValue(pixel) >= 200 &&
                    GetBValue(pixel) >= 200)
                    ++count;
            }
        }
        return count;
    };
    ASSERT_EQ(1, ChooseSection(100));
    Painted();
    EXPECT_EQ(0, lightButNotGrey());
    Press(kNext);
    Painted();
    EXPECT_EQ("Title two", Text(Item(kTitle)));
    EXPECT_EQ(0, lightButNotGrey());
    ASSERT_EQ(1, ChooseSection(200));
    Painted();
    EXPECT_EQ(0, lightButNotGrey());
}

TEST_F(HelpPanel, ASectionOfOnePageDisablesBothArrows)
{
    Start(kHelpIni);
    ASSERT_EQ(1, ChooseSection(100));
    const PanelState three = State();
    ASSERT_EQ(1, ChooseSection(200));
    const PanelState one = State();
    EXPECT_EQ("Only title", one.title);
    EXPECT_EQ("page 1 / 1", one.counter);
    EXPECT_FALSE(one.nextEnabled);
    EXPECT_FALSE(one.previousEnabled);
    EXPECT_EQ(FW_BOLD, three.nextWeight);
    EXPECT_EQ(FW_NORMAL, one.nextWeight);
    EXPECT_EQ(FW_NORMAL, one.previousWeight);
    Press(kNext);
    EXPECT_EQ("page 1 / 1", Text(Item(kCounter)));
}

TEST_F(HelpPanel, ALineFeedEscapeShowsTwoLines)
{
    Start(kHelpIni);
    ASSERT_EQ(1, ChooseSection(100));
    Painted();
    EXPECT_EQ(1, TextLines(Item(kText)));
    ASSERT_EQ(1, ChooseSection(200));
    Painted();
    EXPECT_EQ("First line\nSecond line", Text(Item(kText)));
    EXPECT_EQ(2, TextLines(Item(kText)));
}

// "<<" on the first page keeps it, and the next ">>" still goes to page 2.
TEST_F(HelpPanel, PreviousOnTheFirstPageStaysThere)
{
    Start(kHelpIni);
    ASSERT_EQ(1, ChooseSection(100));
    Press(kPrevious);
    const PanelState state = State();
    EXPECT_EQ("Title one", state.title);
    EXPECT_EQ("Text one", state.text);
    EXPECT_EQ("page 1 / 3", state.counter);
    EXPECT_FALSE(state.previousEnabled);
    EXPECT_EQ(FW_NORMAL, state.previousWeight);
    EXPECT_TRUE(state.nextEnabled);
    EXPECT_EQ(FW_BOLD, state.nextWeight);
    Press(kNext);
    EXPECT_EQ("Title two", Text(Item(kTitle)));
    EXPECT_EQ("page 2 / 3", Text(Item(kCounter)));
}

// A section missing from "Pages" (999, and 300, named only in a second
// "Section_Name" section, which is never read), or in "Pages" without a name
// in "Section_Name" (400).
TEST_F(HelpPanel, ASectionMissingFromPagesChangesNothing)
{
    std::string ini = kHelpIni;
    ini.insert(ini.find("200=1\r\n") + 7, "400=2\r\n");
    Start(ini + "[Section_Name]\r\n300=Scanner\r\n");
    ASSERT_EQ(1, ChooseSection(100));
    Press(kNext);
    const RECT panel = {OnScreen(Item(kTitle)).left, OnScreen(Item(kTitle)).top, OnScreen(Item(kText)).right,
                        OnScreen(Item(kMoreHelp)).bottom};
    Painted();
    const ScreenImage before(panel);
    for (int section : {999, 300, 400, -1}) {
        EXPECT_EQ(1, ChooseSection(section)) << section;
        Painted();
        EXPECT_TRUE(ScreenImage(panel).SameAs(before)) << section;
        EXPECT_EQ("page 2 / 3", Text(Item(kCounter))) << section;
    }
    // The arrows still page the section on screen.
    Press(kNext);
    EXPECT_EQ("Title three", Text(Item(kTitle)));
}

TEST_F(HelpPanel, WithoutHelpIniASectionIsOnlyStored)
{
    HelpViewerStandins viewers(install.folder);
    Start("", "HelpDir=_enHTML\r\nHelpFile=main.chm\r\n");
    const std::string templateTitle = Text(Item(kTitle));
    EXPECT_EQ("Help Title: \n Line two", templateTitle);
    EXPECT_EQ(1, ChooseSection(100));
    for (int id : {kNext, kPrevious, kMoreHelp}) Press(id);
    EXPECT_EQ(templateTitle, Text(Item(kTitle)));
    EXPECT_EQ("Help Content", Text(Item(kText)));
    EXPECT_EQ("page", Text(Item(kCounter)));
    // The viewer would have been created before the command returned.
    EXPECT_EQ(0, viewers.Running("hh.exe"));
}

TEST_F(HelpPanel, MoreHelpStartsTheViewerAtTheSectionsTopic)
{
    HelpViewerStandins viewers(install.folder);
    Start(kHelpIni, "HelpDir=_enHTML\r\nHelpFile=main.chm\r\n");
    // Nothing before a section is shown, and nothing for a section without a link.
    Press(kMoreHelp);
    ASSERT_EQ(1, ChooseSection(200));
    Press(kMoreHelp);
    EXPECT_EQ(0, viewers.Running("hh.exe"));

    ASSERT_EQ(1, ChooseSection(100));
    Press(kNext);
    Press(kMoreHelp);
    EXPECT_EQ(1, viewers.Running("hh.exe"));
    const std::vector<std::string> started = viewers.WaitForLines("hh.log", 1);
    ASSERT_EQ(1u, started.size());
    const std::string arguments = started[0].substr(0, started[0].find('\t'));
    EXPECT_EQ("its:" + install.folder.Path() + "_enHTML\\main.chm::/scan.htm", arguments);
    // The viewer of the Windows folder, never the "hh.exe" beside the console.
    EXPECT_TRUE(install.folder.ReadLines("hh.log").empty());
}

TEST_F(HelpPanel, MoreHelpNeedsBothHelpFileSettings)
{
    HelpViewerStandins viewers(install.folder);
    Start(kHelpIni, "HelpDir=_enHTML\r\n");
    ASSERT_EQ(1, ChooseSection(100));
    Press(kMoreHelp);
    EXPECT_EQ(0, viewers.Running("hh.exe"));
}

TEST_F(HelpPanel, HelpButtonAndF1OpenTheHelpFileThroughTheShell)
{
    // The console joins folder, backslash and file as they are ("_enHTML" and
    // "\\haldrexhelp.chm" by default); the shell hands the viewer the file's own path.
    const struct {
        const char* settings;
        const char* folder;
        const char* file;
    } cases[] = {
        {"", "_enHTML", "haldrexhelp.chm"},
        {"HelpDir=docs\r\nHelpFile=guide.chm\r\n", "docs", "guide.chm"},
    };
    for (const auto& setting : cases) {
        SCOPED_TRACE(setting.folder);
        HelpViewerStandins viewers(install.folder);
        CreateDirectoryA(install.folder.File(setting.folder).c_str(), nullptr);
        install.folder.Write(std::string(setting.folder) + "\\" + setting.file, "ITSF");
        Start(kHelpIni, setting.settings);
        const std::string folder = install.folder.Path() + setting.folder;
        const std::string expected = "\"" + folder + "\\" + setting.file + "\"\t" + folder;

        Press(kHelpButton);
        std::vector<std::string> opened = viewers.WaitForLines("viewer.log", 1);
        ASSERT_EQ(1u, opened.size());
        EXPECT_EQ(expected, opened[0]);

        // F1, as a user presses it in the main window.
        SetForegroundWindow(main);
        ASSERT_TRUE(WindowProbe::WaitUntil([&] { return GetForegroundWindow() == main; }));
        INPUT keys[2] = {};
        keys[0].type = keys[1].type = INPUT_KEYBOARD;
        keys[0].ki.wVk = keys[1].ki.wVk = VK_F1;
        keys[1].ki.dwFlags = KEYEVENTF_KEYUP;
        SendInput(2, keys, sizeof(INPUT));
        opened = viewers.WaitForLines("viewer.log", 2);
        ASSERT_EQ(2u, opened.size());
        EXPECT_EQ(expected, opened[1]);

        ASSERT_TRUE(install.StopConsole());
        DeleteFileA(install.folder.File("viewer.log").c_str());
    }
}

TEST_F(HelpPanel, AMissingHelpFileIsOnlyTraced)
{
    HelpViewerStandins viewers(install.folder);
    Start(kHelpIni, "", "/trace");
    Press(kHelpButton);
    EXPECT_TRUE(WindowProbe::WaitUntil([&] {
        return install.folder.Read("trace.txt").find("TOLVANE: Help not found") != std::string::npos;
    }));
    EXPECT_EQ(0, viewers.Running("viewer.exe"));
}

TEST_F(HelpPanel, LongTextsAreCut)
{
    const std::string longTitle(1500, 'T');
    const std::string longName(400, 'N');
    Start("[Pages]\r\n100=2\r\n400=2\r\n[Section_Name]\r\n100=Long\r\n400=" + longName +
          "\r\n[Long]\r\n101=" + longTitle + "\r\n111=\"Short text\"\r\n");
    ASSERT_EQ(1, ChooseSection(100));
    const std::string shown = Text(Item(kTitle));
    EXPECT_LE(shown.size(), 1023u);
    EXPECT_EQ(0u, longTitle.compare(0, shown.size(), shown));
    EXPECT_EQ("Short text", Text(Item(kText)));
    // A name cut to 255 characters names no section: the page is empty, the console goes on.
    ASSERT_EQ(1, ChooseSection(400));
    EXPECT_EQ("", Text(Item(kTitle)));
    EXPECT_EQ("page 1 / 2", Text(Item(kCounter)));
    EXPECT_TRUE(install.Console().Running());
}

// The shipped help.ini with the shipped sample plug-ins: each page chooses its own section.
TEST_F(HelpPanel, SamplePluginsChooseTheirSections)
{
    for (const char* name : {"scanner.dll", "updates.dll", "quarantine.dll"}) {
        ASSERT_TRUE(install.folder.CopyFromBuild(name));
    }
    ASSERT_TRUE(CopyFileA((ScratchFolder::BuildFolder() + "..\\stage\\help.ini").c_str(),
                          install.folder.File("help.ini").c_str(), FALSE));
    install.WriteSettings("Plugin0000=scanner.dll\r\nPlugin0001=updates.dll\r\nPlugin0002=quarantine.dll\r\n");
    ASSERT_TRUE(install.StartConsole());
    main = install.WaitForMainWindow();
    ASSERT_NE(nullptr, main);
    EXPECT_EQ("Real-time protection", Text(Item(kTitle)));
    EXPECT_EQ("page 1 / 3", Text(Item(kCounter)));
    const struct {
        int tab;
        const char* title;
    } tabs[] = {{1, "Automatic updates"}, {2, "Files in quarantine"}, {0, "Real-time protection"}};
    for (const auto& tab : tabs) {
        Press(ConsoleInstall::kFirstTab + tab.tab);
        EXPECT_EQ(tab.title, Text(Item(kTitle))) << tab.tab;
    }
}

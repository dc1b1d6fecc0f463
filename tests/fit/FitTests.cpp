// Every window of every program, in each language pack the build ships: the
// fit probe measures each static, button and check box text with the control's
// own font, and each pair of visible sibling controls for overlap. The prefix
// holds the metric-compatible dialog fonts (scripts/wine-env.sh), so the pixel
// sizes here are the ones Windows gives the same dialog units.
#include <windows.h>
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <ChildProcess.h>
#include <ConsoleInstall.h>
#include <LockedSuite.h>
#include <RegistryValueGuard.h>
#include <ReplacerRun.h>
#include <ScratchFolder.h>
#include <WindowProbe.h>

namespace {

// Sibling controls that the templates place over each other on purpose:
// "window control control" as the probe reports them. None of the current
// templates does.
const std::set<std::string> kIntendedOverlaps = {};

const char* const kLanguages[] = {"en", "de"};

// What 4 by 8 dialog units (one average character of the dialog font) are in
// pixels on Windows, for "MS Sans Serif" and "MS Shell Dlg" at 8 points and
// 96 dots per inch. Another figure means another font than the metric-compatible one.
const char kWindowsUnits[] = "units 6 x 13";

std::string StageFile(const std::string& relative)
{
    std::ifstream in(ScratchFolder::BuildFolder() + "..\\stage\\" + relative, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

std::string PackFile(const std::string& language, const std::string& name)
{
    return StageFile("lang\\" + language + "\\" + name);
}

struct DialogSearch {
    DWORD processId;
    std::vector<HWND> found;
};

BOOL CALLBACK CollectDialog(HWND window, LPARAM data)
{
    DialogSearch* search = reinterpret_cast<DialogSearch*>(data);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    char name[32] = "";
    GetClassNameA(window, name, sizeof name);
    if (owner == search->processId && strcmp(name, "#32770") == 0 && IsWindowVisible(window)) {
        search->found.push_back(window);
    }
    return TRUE;
}

// The top-level dialogs of a process that are visible, in no particular order.
std::vector<HWND> VisibleDialogs(DWORD processId)
{
    DialogSearch search = {processId, {}};
    EnumWindows(CollectDialog, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

HWND WaitForDialog(DWORD processId, HWND except = nullptr)
{
    HWND found = nullptr;
    WindowProbe::WaitUntil([&] {
        for (HWND window : VisibleDialogs(processId)) {
            if (window != except) found = window;
        }
        return found != nullptr;
    });
    return found;
}

// Runs the probe in the window's own thread and answers its findings, less the
// intended overlaps; "checked 0 texts" when the probe saw no text at all.
std::vector<std::string> Probe(const std::string& programFolder, HWND window, const char* name)
{
    static HMODULE probe = LoadLibraryA((ScratchFolder::BuildFolder() + "fit_probe.dll").c_str());
    const auto hookProc = reinterpret_cast<HOOKPROC>(GetProcAddress(probe, "FitProbeHook"));
    const std::string report = programFolder + "fit-report.txt";
    DeleteFileA(report.c_str());
    std::vector<std::string> findings;
    if (!hookProc) return {"the fit probe cannot be loaded"};
    HHOOK hook = SetWindowsHookExA(WH_CALLWNDPROC, hookProc, probe, GetWindowThreadProcessId(window, nullptr));
    if (!hook) return {"the fit probe cannot be hooked"};
    DWORD_PTR answer = 0;
    SendMessageTimeoutA(window, RegisterWindowMessageA("HALDREX_FIT_PROBE"), 0, 0, SMTO_ABORTIFHUNG, 10000, &answer);
    UnhookWindowsHookEx(hook);

    std::ifstream in(report);
    std::string line;
    bool finished = false;
    while (std::getline(in, line)) {
        line = line.substr(line.find(' ') + 1);  // the window number, always 0 here
        if (line.rfind("checked ", 0) == 0) {
            finished = true;
            if (line == "checked 0 texts") findings.push_back(std::string(name) + ": no text measured");
            continue;
        }
        if (line.rfind("units ", 0) == 0) {
            if (line != kWindowsUnits) {
                findings.push_back(std::string(name) + " " + line + ", Windows has " + (kWindowsUnits + 6) +
                                   ": the dialog font is not the metric-compatible one");
            }
            continue;
        }
        if (line.rfind("overlap ", 0) == 0 && kIntendedOverlaps.count(std::string(name) + " " + line.substr(8))) {
            continue;
        }
        findings.push_back(std::string(name) + " " + line);
    }
    if (!finished) findings.push_back(std::string(name) + ": the probe wrote no report");
    return findings;
}

std::string Joined(const std::vector<std::string>& lines)
{
    std::string all;
    for (const std::string& line : lines) all += line + "\n";
    return all;
}

// The settings file of a program with the pack's "LangSupport" section.
std::string WithTexts(const std::string& settings, const std::string& language, const std::string& name)
{
    return settings + "\r\n" + PackFile(language, name);
}

int MenuWidth(HWND menu)
{
    RECT rect;
    GetWindowRect(menu, &rect);
    return rect.right - rect.left;
}

// The widest of the tray menu's texts of a pack, without the "&" of its key.
int LongestMenuText(const std::string& language)
{
    const std::string pack = ScratchFolder::BuildFolder() + "..\\stage\\lang\\" + language + "\\tolvane.ini";
    NONCLIENTMETRICSA metrics = {};
    metrics.cbSize = sizeof metrics;
    SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
    HFONT font = CreateFontIndirectA(&metrics.lfMenuFont);
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, font);
    int widest = 0;
    for (const char* key : {"IDS_TRAY_SHOW", "IDS_TRAY_CLOSE", "IDS_TRAY_EXIT"}) {
        char text[256] = "";
        GetPrivateProfileStringA("LangSupport", key, "", text, sizeof text, pack.c_str());
        std::string shown;
        for (const char* c = text; *c; ++c) {
            if (*c != '&') shown += *c;
        }
        SIZE size = {};
        GetTextExtentPoint32A(dc, shown.c_str(), static_cast<int>(shown.size()), &size);
        widest = size.cx > widest ? size.cx : widest;
    }
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    DeleteObject(font);
    return widest;
}

class FitTest : public ::testing::TestWithParam<const char*> {
protected:
    std::string Language() const { return GetParam(); }
};

}  // namespace

TEST_P(FitTest, ReportingSettingsAndItsMessage)
{
    ScratchFolder folder("fit-ombrix");
    ASSERT_TRUE(folder.CopyFromBuild("ombrix.exe"));
    ASSERT_TRUE(folder.CopyFromBuild("framework.dll"));
    folder.Write("tolvane.ini", WithTexts("[Settings]\r\n", Language(), "tolvane.ini"));
    ChildProcess ombrix;
    ASSERT_TRUE(ombrix.Start(folder.File("ombrix.exe"), ""));
    HWND settings = WaitForDialog(ombrix.Id());
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ("", Joined(Probe(folder.Path(), settings, "ombrix")));

    // OK with reporting on and no country: the message.
    PostMessageA(settings, WM_COMMAND, IDOK, 0);
    HWND message = WaitForDialog(ombrix.Id(), settings);
    ASSERT_NE(message, nullptr);
    EXPECT_EQ("", Joined(Probe(folder.Path(), message, "ombrix-message")));
}

TEST_P(FitTest, NewsPopup)
{
    ScratchFolder folder("fit-pellow");
    ASSERT_TRUE(folder.CopyFromBuild("pellow.exe"));
    ASSERT_TRUE(folder.CopyFromBuild("framework.dll"));
    folder.Write("pellow.ini", PackFile(Language(), "pellow.ini"));
    folder.Write("news.txt", PackFile(Language(), "news.txt"));
    folder.Write("news.bmp", StageFile("news.bmp"));
    ChildProcess pellow;
    ASSERT_TRUE(pellow.Start(folder.File("pellow.exe"), "-test"));
    HWND popup = nullptr;
    ASSERT_TRUE(WindowProbe::WaitUntil([&] { return (popup = WindowProbe::FindTopLevel(pellow.Id())) != nullptr; }));
    // The re-check timer's message: the item is new, so the popup shows it.
    PostMessageA(popup, WM_TIMER, 1, 0);
    ASSERT_TRUE(WindowProbe::WaitUntil([&] { return IsWindowVisible(popup) != FALSE; }));
    EXPECT_EQ("", Joined(Probe(folder.Path(), popup, "pellow")));
}

TEST_P(FitTest, ConsoleWithHelpPanelAndExitQuestion)
{
    ConsoleInstall install;
    for (const char* plugin : {"scanner.dll", "updates.dll", "quarantine.dll"}) {
        ASSERT_TRUE(install.folder.CopyFromBuild(plugin));
    }
    install.folder.Write("help.ini", PackFile(Language(), "help.ini"));
    install.folder.Write("quarantine.ini", StageFile("quarantine.ini"));
    install.WriteSettings("FirstTime=1\r\nPlugin0000=scanner.dll\r\nPlugin0001=updates.dll\r\n"
                          "Plugin0002=quarantine.dll\r\n",
                          "\r\n" + PackFile(Language(), "tolvane.ini"));
    ASSERT_TRUE(install.StartServices());
    ASSERT_TRUE(install.StartConsole());
    HWND main = install.WaitForMainWindow();
    ASSERT_NE(main, nullptr);
    // Each plug-in's page with the help section it chooses.
    for (int tab = 0; tab < 3; ++tab) {
        SendMessageTimeoutA(main, WM_COMMAND, ConsoleInstall::kFirstTab + tab, 0, SMTO_BLOCK, 5000, nullptr);
        const std::string name = "console-page" + std::to_string(tab + 1);
        EXPECT_EQ("", Joined(Probe(install.folder.Path(), main, name.c_str())));
    }

    // The tray menu sizes itself to its texts: it must be wider than the
    // longest of the pack's three, measured in the menu font.
    PostMessageA(install.TrayWindow(), ConsoleInstall::kTrayNotify, ConsoleInstall::kTrayId, WM_RBUTTONUP);
    HWND menu = nullptr;
    ASSERT_TRUE(WindowProbe::WaitUntil([&] {
        menu = WindowProbe::FindTopLevel(install.Console().Id(), "#32768");
        return menu && IsWindowVisible(menu);
    }));
    EXPECT_GT(MenuWidth(menu), LongestMenuText(Language()));
    PostMessageA(menu, WM_KEYDOWN, VK_ESCAPE, 0);
    EXPECT_TRUE(WindowProbe::WaitUntil([&] { return !IsWindowVisible(menu); }));

    // The exit question, as the tray menu's Exit opens it.
    PostMessageA(main, WM_COMMAND, 2102, 0);
    HWND question = nullptr;
    ASSERT_TRUE(WindowProbe::WaitUntil([&] { return (question = install.OtherDialog()) != nullptr; }));
    EXPECT_EQ("", Joined(Probe(install.folder.Path(), question, "exit-question")));
    PostMessageA(question, WM_COMMAND, IDCANCEL, 0);
    EXPECT_TRUE(WindowProbe::WaitUntil([&] { return install.OtherDialog() == nullptr; }));
}

TEST_P(FitTest, ServiceWait)
{
    ConsoleInstall install;
    install.WriteSettings("FirstTime=1\r\n", "\r\n" + PackFile(Language(), "tolvane.ini"));
    ASSERT_TRUE(install.StartConsole());
    HWND wait = nullptr;
    ASSERT_TRUE(WindowProbe::WaitUntil([&] { return (wait = install.OtherDialog()) != nullptr; }));
    EXPECT_EQ("", Joined(Probe(install.folder.Path(), wait, "service-wait")));
    PostMessageA(wait, WM_COMMAND, IDOK, 0);  // Abort
    EXPECT_TRUE(install.Console().Wait(10000));
}

// fernix's reboot prompt: an upgrade whose target is in use. Only Cancel is
// pressed; the replacement it schedules is taken back with the registry value.
TEST_P(FitTest, ReplacerPrompt)
{
    RegistryValueGuard renames(HKEY_LOCAL_MACHINE, "System\\CurrentControlSet\\Control\\Session Manager",
                               "PendingFileRenameOperations");
    LockedSuite suite;
    ASSERT_TRUE(suite.Prepare("\r\n" + PackFile(Language(), "live.ini")));
    ReplacerRun run(suite.install);
    ASSERT_TRUE(run.Start());
    const HWND prompt = run.WaitForPrompt();
    ASSERT_NE(nullptr, prompt) << run.Output();
    EXPECT_EQ("", Joined(Probe(suite.install.program.Path(), prompt, "fernix")));
    PostMessageA(prompt, WM_COMMAND, IDCANCEL, 0);
    EXPECT_TRUE(run.WaitForEnd());
}

INSTANTIATE_TEST_SUITE_P(Languages, FitTest, ::testing::ValuesIn(kLanguages));

// ombrix is a program's only window: it opens in the middle of the screen.
TEST(ReportingPlacement, OpensCentredOnTheScreen)
{
    ScratchFolder folder("fit-centre");
    ASSERT_TRUE(folder.CopyFromBuild("ombrix.exe"));
    ASSERT_TRUE(folder.CopyFromBuild("framework.dll"));
    ChildProcess ombrix;
    ASSERT_TRUE(ombrix.Start(folder.File("ombrix.exe"), ""));
    HWND settings = WaitForDialog(ombrix.Id());
    ASSERT_NE(settings, nullptr);
    RECT window, screen;
    GetWindowRect(settings, &window);
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &screen, 0);
    EXPECT_NEAR((window.left + window.right) / 2, (screen.left + screen.right) / 2, 2);
    EXPECT_NEAR((window.top + window.bottom) / 2, (screen.top + screen.bottom) / 2, 2);
}

// The console's main window in this process, built with values of the test's
// own: signals from inside the console (the callback plug-ins get), the tray
// icon's texts and switches, and the placement rule.
#include <gtest/gtest.h>
#include <algorithm>
#include <windows.h>
#include <functional>
#include <string>
#include <vector>
#include <shellapi.h>
#include <commctrl.h>
#include <CConsoleDlg.h>
#include <ConsoleMessages.h>
#include <CWinApp.h>
#include <SuiteNames.h>
#include <WindowPlacementStore.h>
#include <WindowProbe.h>
#include "ConsoleInstall.h"
#include "resource.h"

namespace {

// The real main window with a test script run once it is initialised.
class ScriptedConsole : public CConsoleDlg {
public:
    ScriptedConsole(const ConsoleValues& values, std::function<void(CConsoleDlg&)> script)
        : CConsoleDlg(values), script_(std::move(script))
    {
    }
    // The base class runs first, so the script meets a finished window. EndDialog then ends the
    // modal loop, which lets DoModal() return as soon as the script is done without a user.
    BOOL OnInitDialog() override
    {
        CConsoleDlg::OnInitDialog();
        script_(*this);
        EndDialog(IDOK);
        return TRUE;
    }

    // Sees the tray menu as it is about to open, before the console sets its texts.
    std::function<void(HMENU)> onTrayMenu;
    // Sees the menu notification's menu and answer after the console handled it.
    std::function<void(HMENU, LRESULT)> afterTrayMenu;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message != WM_APP + 16) return CConsoleDlg::WindowProc(message, wParam, lParam);
        HMENU menu = reinterpret_cast<HMENU>(wParam);
        if (onTrayMenu) onTrayMenu(menu);
        LRESULT answer = CConsoleDlg::WindowProc(message, wParam, lParam);
        if (afterTrayMenu) afterTrayMenu(menu, answer);
        return answer;
    }

private:
    std::function<void(CConsoleDlg&)> script_;
};

class ConsoleInProcess : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        services = new ConsoleInstall;
        ASSERT_TRUE(services->StartServices());
    }
    static void TearDownTestSuite()
    {
        // The destructor of ConsoleInstall stops the services, so nothing else has to be ended
        // here.
        delete services;
        services = nullptr;
    }

    // Has to come before Run(), which hands the path of this file to the console it builds.
    void UseSettings(const std::string& text) { folder.Write("tolvane.ini", text); }

    void Run(std::function<void(CConsoleDlg&)> script, const char* product = "In-process Console",
             std::function<void(HMENU)> onTrayMenu = nullptr,
             std::function<void(HMENU, LRESULT)> afterTrayMenu = nullptr)
    {
        ConsoleValues values;
        snprintf(values.programFolder, sizeof(values.programFolder), "%s", folder.Path().c_str());
        snprintf(values.settingsPath, sizeof(values.settingsPath), "%s", folder.File("tolvane.ini").c_str());
        snprintf(values.productName, sizeof(values.productName), "%s", product);
        ScriptedConsole console(values, std::move(script));
        console.onTrayMenu = std::move(onTrayMenu);
        console.afterTrayMenu = std::move(afterTrayMenu);
        console.DoModal();
    }

    static ConsoleInstall* services;
    ScratchFolder folder{"console-in-process"};
};

ConsoleInstall* ConsoleInProcess::services = nullptr;

std::string RunValue()
{
    HKEY key = nullptr;
    // The initialiser zeroes the whole array, so a shorter value ends in a NUL even if it was
    // stored without one.
    char value[MAX_PATH] = "";
    DWORD size = sizeof(value);
    DWORD type = 0;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, SuiteNames::kRunKey, 0, KEY_READ, &key) != ERROR_SUCCESS) return "<no key>";
    LONG status = RegQueryValueExA(key, SuiteNames::kAutoStartValue, nullptr, &type, reinterpret_cast<BYTE*>(value),
                                   &size);
    // Closed before the status is looked at, so the early return below leaks no handle.
    RegCloseKey(key);
    if (status != ERROR_SUCCESS) return "<none>";
    EXPECT_EQ(static_cast<DWORD>(REG_SZ), type);
    // For "C:\a.exe", with 8 characters, the stored size has to be 9.
    EXPECT_EQ(strlen(value) + 1, size) << "the stored length counts the terminating NUL";
    return value;
}

// Records the calls of Shell_NotifyIconA that the console code in this test
// program makes: the program's own import of it points at the recorder while
// the object lives. Wine takes a window's icons away with the window itself,
// so only the call tells that the console deleted its icon.
class NotifyIconRecorder {
public:
    struct Call {
        DWORD message;
        HWND window;
        UINT id;
    };

    // The list is static and keeps the calls of an earlier recorder, so it is emptied here. The
    // original address is saved before the entry is changed, because Record() calls through it.
    NotifyIconRecorder()
    {
        calls.clear();
        slot_ = ImportSlot("shell32.dll", "Shell_NotifyIconA");
        if (slot_) {
            original_ = reinterpret_cast<Function>(*slot_);
            Point(reinterpret_cast<ULONG_PTR>(&Record));
        }
    }
    ~NotifyIconRecorder()
    {
        if (slot_) Point(reinterpret_cast<ULONG_PTR>(original_));
    }
    NotifyIconRecorder(const NotifyIconRecorder&) = delete;
    NotifyIconRecorder& operator=(const NotifyIconRecorder&) = delete;

    bool Installed() const { return slot_ != nullptr; }
    // Static because Record() has no object to reach it through. For the same reason two recorders
    // must not be alive at once.
    static std::vector<Call> calls;

private:
    using Function = BOOL(WINAPI*)(DWORD, PNOTIFYICONDATAA);

    // Stands in for the API function and so needs its exact signature and calling convention. It
    // passes the call on, so the icon is really added and deleted.
    static BOOL WINAPI Record(DWORD message, PNOTIFYICONDATAA data)
    {
        calls.push_back({message, data->hWnd, data->uID});
        return original_(message, data);
    }

    // The import address table entry of the function in this program.
    static ULONG_PTR* ImportSlot(const char* library, const char* function)
    {
        // A null name gives the base address of the executable itself. The offsets in its headers
        // and import tables count from there.
        auto* base = reinterpret_cast<BYTE*>(GetModuleHandleA(nullptr));
        const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
        const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
        const IMAGE_DATA_DIRECTORY& imports = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
        // The list has no count; a descriptor with a zero Name ends it.
        for (auto* entry = reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR*>(base + imports.VirtualAddress);
             entry->Name != 0; ++entry) {
            if (lstrcmpiA(reinterpret_cast<const char*>(base + entry->Name), library) != 0) continue;
            // Two arrays run in parallel: one keeps the function names, the other receives the
            // addresses when the program is loaded. If the name is found at index 2, slot 2 is the
            // one to change. Without a separate name array the address array has to serve for
            // both.
            auto* names = reinterpret_cast<const IMAGE_THUNK_DATA*>(
                base + (entry->OriginalFirstThunk ? entry->OriginalFirstThunk : entry->FirstThunk));
            auto* slots = reinterpret_cast<IMAGE_THUNK_DATA*>(base + entry->FirstThunk);
            for (; names->u1.AddressOfData != 0; ++names, ++slots) {
                // A function imported by number has no name record, so its entry must not be
                // followed as an offset.
                if (IMAGE_SNAP_BY_ORDINAL(names->u1.Ordinal)) continue;
                const auto* byName = reinterpret_cast<const IMAGE_IMPORT_BY_NAME*>(base + names->u1.AddressOfData);
                if (lstrcmpA(reinterpret_cast<const char*>(byName->Name), function) == 0)
                    return reinterpret_cast<ULONG_PTR*>(&slots->u1.Function);
            }
        }
        return nullptr;
    }

    // The import table may be read-only once the program is loaded, so its page is made writable
    // for this one store. Needs a slot that was found; both callers test that.
    void Point(ULONG_PTR target)
    {
        DWORD protection = 0;
        VirtualProtect(slot_, sizeof(*slot_), PAGE_READWRITE, &protection);
        *slot_ = target;
        // The last argument only receives the protection being replaced, but VirtualProtect fails
        // without a valid address there.
        VirtualProtect(slot_, sizeof(*slot_), protection, &protection);
    }

    ULONG_PTR* slot_ = nullptr;
    static Function original_;
};

std::vector<NotifyIconRecorder::Call> NotifyIconRecorder::calls;
NotifyIconRecorder::Function NotifyIconRecorder::original_ = nullptr;

// Looks the item up by command number and not by position. An item that is not in the menu gives
// an empty string, and longer texts are cut to 63 characters.
std::string MenuText(HMENU menu, UINT command)
{
    char text[64] = "";
    GetMenuStringA(menu, command, text, sizeof(text), MF_BYCOMMAND);
    return text;
}

}  // namespace

TEST_F(ConsoleInProcess, BackupSizeComesFromTheSettings)
{
    // A missing entry gives 0, and so does one in another section, while an entry that is present
    // but not a number gives 1.
    struct Case {
        const char* settings;
        int expected;
    } cases[] = {
        {"[Settings]\r\nBackupSize = 250\r\n", 250},
        {"[Settings]\r\nOther = 1\r\n", 0},
        {"[Settings]\r\nBackupSize = lots\r\n", 1},
        {"[Elsewhere]\r\nBackupSize = 7\r\n", 0},
    };
    for (const Case& c : cases) {
        UseSettings(c.settings);
        // No row expects -5, so a callback that writes nothing cannot pass.
        int value = -5;
        int result = 0;
        // Code 38 gets the address of an int as a number and writes the size there. That works
        // because console and test share one process.
        Run([&](CConsoleDlg&) { result = ConsoleCallback(38, reinterpret_cast<intptr_t>(&value)); });
        EXPECT_EQ(1, result) << c.settings;
        EXPECT_EQ(c.expected, value) << c.settings;
    }
}

// The value names this test program, the console here, in its 8.3 form:
// "console_dialog_tests.exe" is "CONSOL~1.EXE" on Windows and "CONS~4GO.EXE"
// under Wine, whose short names hash the long one.
TEST_F(ConsoleInProcess, AutoStartValueIsWrittenWithTheShortPathAndDeleted)
{
    UseSettings("[Settings]\r\n");
    char path[MAX_PATH] = "";
    GetModuleFileNameA(nullptr, path, MAX_PATH);

    int on = 1;
    int off = 0;
    int results[2] = {};
    std::string afterOn;
    // Code 39 reads an int through the address: 1 writes the registry value, 0 deletes it. The
    // value has to be read between the two calls, as it is gone afterwards.
    Run([&](CConsoleDlg&) {
        results[0] = ConsoleCallback(39, reinterpret_cast<intptr_t>(&on));
        afterOn = RunValue();
        results[1] = ConsoleCallback(39, reinterpret_cast<intptr_t>(&off));
    });
    EXPECT_EQ(1, results[0]);
    EXPECT_EQ(1, results[1]);
    const std::string name = afterOn.substr(afterOn.find_last_of('\\') + 1);
    EXPECT_TRUE(name == "CONS~4GO.EXE" || name == "CONSOL~1.EXE") << afterOn;
    EXPECT_EQ(std::string::npos, afterOn.find(' ')) << afterOn;
    // And it is the running program's own path.
    char longPath[MAX_PATH] = "";
    ASSERT_NE(0u, GetLongPathNameA(afterOn.c_str(), longPath, MAX_PATH)) << afterOn;
    // The short form differs between systems, so it is expanded and compared with the module's
    // path, ignoring case.
    EXPECT_EQ(0, lstrcmpiA(path, longPath)) << longPath;
    EXPECT_EQ("<none>", RunValue());
}

TEST_F(ConsoleInProcess, RelayCodesWithoutPlugins)
{
    UseSettings("[Settings]\r\n");
    // The start values tell written from untouched: code 17 has to turn 99 into -1, while code 24
    // must leave 42 as it is.
    int output = 99;
    int inout = 42;
    int section = 100;
    int results[5] = {};
    Run([&](CConsoleDlg&) {
        results[0] = ConsoleCallback(17, reinterpret_cast<intptr_t>(&output));
        results[1] = ConsoleCallback(24, reinterpret_cast<intptr_t>(&inout));
        results[2] = ConsoleCallback(11, 3);
        results[3] = ConsoleCallback(31, reinterpret_cast<intptr_t>(&section));
        results[4] = ConsoleCallback(17, 0);
    });
    EXPECT_EQ(0, results[0]);
    EXPECT_EQ(-1, output);
    EXPECT_EQ(1, results[1]);
    EXPECT_EQ(42, inout);
    EXPECT_EQ(0, results[2]);
    EXPECT_EQ(1, results[3]);
    EXPECT_EQ(0, results[4]) << "a null address is refused, not written";
}

namespace {

// A right click on the icon, as the shell reports it to the tray's hidden window.
LRESULT RightClickTray(HWND& tray)
{
    tray = WindowProbe::FindTopLevel(GetCurrentProcessId(), "HaldrexFrameworkWindow");
    if (!tray) return -1;
    return ::SendMessageA(tray, WM_APP + 15, IDR_TRAY_MENU, WM_RBUTTONUP);
}

struct TooltipSearch {
    HWND button;
    std::string text;
};

BOOL CALLBACK FindTooltipText(HWND window, LPARAM context)
{
    auto* search = reinterpret_cast<TooltipSearch*>(context);
    char className[32] = "";
    GetClassNameA(window, className, sizeof(className));
    if (lstrcmpiA(className, TOOLTIPS_CLASSA) != 0) return TRUE;
    char text[256] = "";
    TOOLINFOA info = {};
    info.cbSize = TTTOOLINFOA_V2_SIZE;
    info.uFlags = TTF_IDISHWND;
    info.hwnd = GetParent(search->button);
    info.uId = reinterpret_cast<UINT_PTR>(search->button);
    info.lpszText = text;
    SendMessageA(window, TTM_GETTEXTA, sizeof(text), reinterpret_cast<LPARAM>(&info));
    if (text[0] != '\0') search->text = text;
    return search->text.empty();
}

// The text that a tooltip of this thread shows for a button, or "" when none does.
std::string TooltipOf(HWND button)
{
    TooltipSearch search{button, ""};
    EnumThreadWindows(GetCurrentThreadId(), FindTooltipText, reinterpret_cast<LPARAM>(&search));
    return search.text;
}

}  // namespace

// Each caption button's tooltip has its own text, from the settings where they
// hold it and from the program's strings where they do not.
TEST_F(ConsoleInProcess, CaptionButtonsTooltipsComeFromTheirOwnKeys)
{
    UseSettings("[Settings]\r\n[LangSupport]\r\nIDS_BTN_CLOSE=\"Shrink\"\r\n");
    std::string minimize, help;
    Run([&](CConsoleDlg& console) {
        minimize = TooltipOf(::GetDlgItem(console.m_hWnd, IDC_BTN_MINIMIZE));
        help = TooltipOf(::GetDlgItem(console.m_hWnd, IDC_BTN_HELP));
    });
    EXPECT_EQ("Shrink", minimize);
    EXPECT_EQ("Help", help);
}

// The plug-ins' libraries go with the main window; a plug-in that relays a
// signal while it is unloaded never reaches one that was unloaded before it.
TEST_F(ConsoleInProcess, PluginLibrariesGoWithTheMainWindowAndTheUnloadedHearNothing)
{
    ASSERT_TRUE(folder.CopyFromBuild("recording_plugin.dll", "rec_first.dll"));
    ASSERT_TRUE(folder.CopyFromBuild("recording_plugin.dll", "rec_second.dll"));
    ASSERT_TRUE(folder.Write("rec_second.dll.ini", "[Plugin]\r\nCallOnUnload=27 5\r\n"));
    UseSettings("[Settings]\r\nPlugin0000=rec_first.dll\r\nPlugin0001=rec_second.dll\r\n");
    bool loaded = false;
    Run([&](CConsoleDlg&) {
        loaded = GetModuleHandleA("rec_first.dll") != nullptr && GetModuleHandleA("rec_second.dll") != nullptr;
    });
    EXPECT_TRUE(loaded);
    EXPECT_EQ(nullptr, GetModuleHandleA("rec_first.dll"));
    EXPECT_EQ(nullptr, GetModuleHandleA("rec_second.dll"));
    const std::vector<std::string> log = folder.ReadLines("plugins.log");
    const auto unloaded = std::find(log.begin(), log.end(), "rec_first.dll 1 0");
    ASSERT_NE(log.end(), unloaded);
    for (auto line = unloaded + 1; line != log.end(); ++line) EXPECT_EQ(0u, line->find("rec_second.dll ")) << *line;
}

TEST_F(ConsoleInProcess, TrayMenuTextsComeFromTheSettingsWithTheStringsAsFallback)
{
    UseSettings("[Settings]\r\n[LangSupport]\r\nIDS_TRAY_EXIT=\"&Quit\"\r\n");
    std::string texts[3];
    LRESULT answer = -1;
    HWND tray = nullptr;
    Run([&](CConsoleDlg&) { RightClickTray(tray); }, "In-process Console", nullptr,
        [&](HMENU popup, LRESULT filled) {
            answer = filled;
            texts[0] = MenuText(popup, ID_TRAY_SHOW);
            texts[1] = MenuText(popup, ID_TRAY_CLOSE);
            texts[2] = MenuText(popup, ID_TRAY_EXIT);
            PostMessageA(tray, WM_KEYDOWN, VK_ESCAPE, 0);
        });
    EXPECT_EQ(1, answer);
    EXPECT_EQ("&Show", texts[0]);
    EXPECT_EQ("&Minimize", texts[1]);
    EXPECT_EQ("&Quit", texts[2]);
}

// Once the tray's menu has closed, its handle is no longer the menu being
// filled: a later request naming it, on the console's own thread, is not answered.
TEST_F(ConsoleInProcess, TheTraysMenuIsNotAnsweredOnceItHasClosed)
{
    UseSettings("[Settings]\r\n");
    HMENU opened = nullptr;
    LRESULT whileOpening = -1, afterwards = -1;
    HWND tray = nullptr;
    Run(
        [&](CConsoleDlg& console) {
            RightClickTray(tray);
            afterwards = console.SendMessage(WM_APP + 16, reinterpret_cast<WPARAM>(opened));
        },
        "In-process Console", nullptr,
        [&](HMENU popup, LRESULT filled) {
            if (opened != nullptr) return;   // the test's own later request
            opened = popup;
            whileOpening = filled;
            PostMessageA(tray, WM_KEYDOWN, VK_ESCAPE, 0);
        });
    ASSERT_NE(nullptr, opened);
    EXPECT_EQ(1, whileOpening);
    EXPECT_EQ(0, afterwards);
}

namespace {

struct MenuRequest {
    HWND window;
    HMENU menu;
};

DWORD WINAPI SendMenuRequest(void* parameter)
{
    auto* request = static_cast<MenuRequest*>(parameter);
    return static_cast<DWORD>(::SendMessageA(request->window, WM_APP + 16, reinterpret_cast<WPARAM>(request->menu), 0));
}

}  // namespace

// The menu notification carries a menu handle: only the tray's own, sent while
// it opens that menu, gets the texts. A handle named by anyone else, on the
// console's thread or another, is neither answered nor changed.
TEST_F(ConsoleInProcess, TrayMenuTextsGoOnlyToTheMenuTheTrayIsOpening)
{
    UseSettings("[Settings]\r\n[LangSupport]\r\nIDS_TRAY_SHOW=\"&Reveal\"\r\n");
    HMENU foreign = CreatePopupMenu();
    AppendMenuA(foreign, MF_STRING, ID_TRAY_SHOW, "one");
    AppendMenuA(foreign, MF_STRING, ID_TRAY_CLOSE, "two");
    AppendMenuA(foreign, MF_STRING, ID_TRAY_EXIT, "three");
    LRESULT answers[3] = {-1, -1, -1};
    Run([&](CConsoleDlg& console) {
        answers[0] = console.SendMessage(WM_APP + 16, reinterpret_cast<WPARAM>(foreign));
        answers[1] = console.SendMessage(WM_APP + 16, 0);
        MenuRequest request{console.m_hWnd, foreign};
        HANDLE thread = CreateThread(nullptr, 0, SendMenuRequest, &request, 0, nullptr);
        // The console's thread must keep taking sent messages while it waits.
        while (MsgWaitForMultipleObjects(1, &thread, FALSE, 5000, QS_SENDMESSAGE) == WAIT_OBJECT_0 + 1) {
            MSG msg;
            PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE);
        }
        DWORD code = 0xDEAD;
        GetExitCodeThread(thread, &code);
        answers[2] = static_cast<LRESULT>(code);
        CloseHandle(thread);
    });
    EXPECT_EQ(0, answers[0]) << "the console's own thread, but no menu the tray opens";
    EXPECT_EQ(0, answers[1]);
    EXPECT_EQ(0, answers[2]) << "another thread";
    EXPECT_EQ("one", MenuText(foreign, ID_TRAY_SHOW));
    EXPECT_EQ("two", MenuText(foreign, ID_TRAY_CLOSE));
    EXPECT_EQ("three", MenuText(foreign, ID_TRAY_EXIT));
    DestroyMenu(foreign);
}

// The tray is a window by its run-time class, and not a dialog; the console's
// main window, which declares no class of its own, answers as a dialog.
TEST_F(ConsoleInProcess, TheTrayCarriesItsRunTimeClassName)
{
    UseSettings("[Settings]\r\n");
    std::string trayName, consoleName;
    BOOL trayIsWindow = FALSE, trayIsDialog = TRUE, consoleIsDialog = FALSE;
    Run([&](CConsoleDlg& console) {
        const CWnd& tray = console.Tray();
        trayName = tray.GetRuntimeClass()->m_lpszClassName;
        trayIsWindow = tray.IsKindOf(&CWnd::classCWnd);
        trayIsDialog = tray.IsKindOf(&CDialog::classCDialog);
        consoleName = console.GetRuntimeClass()->m_lpszClassName;
        consoleIsDialog = console.IsKindOf(&CDialog::classCDialog);
    });
    EXPECT_EQ("CSystemTray", trayName);
    EXPECT_TRUE(trayIsWindow);
    EXPECT_FALSE(trayIsDialog);
    EXPECT_EQ("CDialog", consoleName);
    EXPECT_TRUE(consoleIsDialog);
}

TEST_F(ConsoleInProcess, TrayMenuOpensWithShowAsItsDefault)
{
    UseSettings("[Settings]\r\n");
    UINT defaultItem = 0xFFFF;
    int menus = 0;
    LRESULT answer = -1;
    // Shared by both lambdas: the script stores the window here before it sends the message, and
    // the menu hook posts the key to it.
    HWND tray = nullptr;
    Run(
        [&](CConsoleDlg&) {
            tray = WindowProbe::FindTopLevel(GetCurrentProcessId(), "HaldrexFrameworkWindow");
            // A failed ASSERT leaves only this lambda. The answer then stays -1 and the checks
            // after Run() fail as well.
            ASSERT_NE(nullptr, tray);
            // Sent and not posted, so the call returns only after the menu has closed. The key
            // that closes it must be queued beforehand, which the hook does.
            answer = ::SendMessageA(tray, WM_APP + 15, IDR_TRAY_MENU, WM_RBUTTONUP);
        },
        "In-process Console",
        [&](HMENU popup) {
            ++menus;
            // FALSE asks for the command number of the default item instead of its position.
            defaultItem = GetMenuDefaultItem(popup, FALSE, 0);
            // The menu's own loop takes the key and closes the menu again.
            PostMessageA(tray, WM_KEYDOWN, VK_ESCAPE, 0);
        });
    EXPECT_EQ(1, answer);
    EXPECT_EQ(1, menus);
    EXPECT_EQ(static_cast<UINT>(ID_TRAY_SHOW), defaultItem);
}

TEST_F(ConsoleInProcess, TrayMenuSwitchFollowsCodeTen)
{
    UseSettings("[Settings]\r\n");
    int states[4] = {};
    // The 2 comes while the menu is off, so a console that took any non-zero value for "on" would
    // be caught at states[2].
    Run([&](CConsoleDlg& console) {
        states[0] = console.Tray().MenuEnabled();
        ConsoleCallback(10, 0);
        states[1] = console.Tray().MenuEnabled();
        ConsoleCallback(10, 2);
        states[2] = console.Tray().MenuEnabled();
        ConsoleCallback(10, 1);
        states[3] = console.Tray().MenuEnabled();
    });
    EXPECT_EQ(1, states[0]);
    EXPECT_EQ(0, states[1]);
    EXPECT_EQ(0, states[2]) << "closing popups leaves the menu alone";
    EXPECT_NE(0, states[3]);
}

// The icon goes from the notification area when the console ends: the same
// icon (window and number) that was added is deleted, after it was added.
TEST_F(ConsoleInProcess, TheTrayIconIsDeletedWhenTheConsoleEnds)
{
    UseSettings("[Settings]\r\n");
    // Has to exist before Run(), as the icon is added while the dialog is initialised.
    NotifyIconRecorder recorder;
    ASSERT_TRUE(recorder.Installed());
    Run([](CConsoleDlg&) {});
    // Looked at only after Run() has returned, because the delete comes with the end of the
    // console.
    const auto& calls = NotifyIconRecorder::calls;
    // ASSERT and not EXPECT, since the lines below index both entries.
    ASSERT_EQ(2u, calls.size());
    EXPECT_EQ(static_cast<DWORD>(NIM_ADD), calls[0].message);
    EXPECT_EQ(static_cast<DWORD>(NIM_DELETE), calls[1].message);
    EXPECT_NE(nullptr, calls[0].window);
    EXPECT_EQ(calls[0].window, calls[1].window);
    // The same number as ConsoleInstall::kTrayId.
    EXPECT_EQ(2011u, calls[0].id);
    EXPECT_EQ(2011u, calls[1].id);
}

TEST_F(ConsoleInProcess, TooltipIsTheProductNameCutTo63Characters)
{
    UseSettings("[Settings]\r\n");
    // One name sits exactly on the limit and has to stay whole. The other has 71 characters, of
    // which the 63 y's remain and "overflow" is dropped.
    const std::string exact(63, 'x');
    const std::string longer = std::string(63, 'y') + "overflow";
    for (const std::string& product : {exact, longer}) {
        std::string tooltip;
        bool added = false;
        Run([&](CConsoleDlg& console) {
            tooltip = console.Tray().Tooltip();
            added = console.Tray().IconAdded() != FALSE;
        }, product.c_str());
        EXPECT_TRUE(added);
        EXPECT_EQ(product.substr(0, 63), tooltip);
    }
}

TEST(WindowPlacementRule, OnlyAPlacementEntirelyOffTheScreenIsRefused)
{
    // Right and bottom are exclusive, as usual for a RECT: a window starting at x = 1280 shares no
    // pixel with this screen. The one at {1200, 900} overlaps by 80 by 124 pixels, which is
    // enough.
    const RECT screen = {-1280, 0, 1280, 1024};  // two monitors, one left of the primary
    struct Case {
        RECT window;
        bool onScreen;
    } cases[] = {
        {{100, 100, 700, 560}, true},
        {{-1000, 100, -400, 560}, true},    // on the left monitor
        {{1200, 900, 1800, 1400}, true},    // one corner visible
        {{1280, 100, 1900, 560}, false},    // touches the right edge only
        {{-2000, 100, -1280, 560}, false},  // a monitor left of the left one, removed
        {{100, -600, 700, 0}, false},       // above the screen
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.onScreen, WindowPlacementStore::PartlyOnScreen(c.window, screen)) << c.window.left;
    }
    // The real screen of the machine running the test. Only its size is checked, as left and top
    // may be negative with several monitors.
    const RECT area = WindowPlacementStore::ScreenArea();
    EXPECT_GT(area.right - area.left, 0);
    EXPECT_GT(area.bottom - area.top, 0);
}

// With no console window alive the callback answers 0 and leaves the caller's variable alone. Each
// Run() above destroys its window before returning, so none is left over for this test.
TEST(ConsoleCallbackWithoutWindow, AnswersZero)
{
    int value = 5;
    EXPECT_EQ(0, ConsoleCallback(38, reinterpret_cast<intptr_t>(&value)));
    EXPECT_EQ(5, value);
}

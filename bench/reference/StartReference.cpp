// bench_start_reference.exe: the limit of the console's start on this system.
// It makes the windows the console's start makes, of the same classes, sizes
// and parents, in the same order, with a message hook of the same kind
// installed that does nothing: the main window from the console's template,
// the two tooltips of the caption buttons, three plug-in libraries loaded and
// called, three pages with their controls each followed by its tab, the first
// page shown, the tray's hidden window and its icon. Nothing of the suite: no
// settings, no skins, no texts looked up, no pictures, no drawing of its own.
// "/trace:2" writes the same steps with the performance counter as the
// console's start trace, under "REFERENCE: start:". Ends on WM_CLOSE.
#include <windows.h>
#include <commctrl.h>
#include <shellapi.h>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <HaldrexPlugin.h>
#include "resource.h"

namespace {

double CounterNow()
{
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    return static_cast<double>(now.QuadPart);
}

// Read while the runtime starts, when every module the program imports has loaded.
const double modulesLoaded = CounterNow();
bool tracing = false;

void TraceStep(const char* step, double counter = CounterNow())
{
    if (!tracing)
        return;
    // As the console's trace: the step named in a log of the system's requests.
    GlobalFindAtomA(step);
    char line[128];
    const int length = std::snprintf(line, sizeof line, "REFERENCE: start: %s at %.0f\n", step, counter);
    if (length <= 0)
        return;
    // Both ways, as the console's trace goes.
    OutputDebugStringA(line);
    DWORD written = 0;
    WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), line, static_cast<DWORD>(length), &written, nullptr);
}

// The class the console's framework registers for its own windows (pages, the
// tray's window), under the same name.
const char kWindowClass[] = "HaldrexFrameworkWindow";
const UINT kTrayMessage = WM_APP + 15;
const UINT kTrayId = 2011;
const int kTabFirst = 10240;

HHOOK hook = nullptr;
HWND trayWindow = nullptr;
NOTIFYICONDATAA trayIcon = {};

LRESULT CALLBACK PassOn(int code, WPARAM wParam, LPARAM lParam) { return CallNextHookEx(hook, code, wParam, lParam); }

struct Control {
    const char* windowClass;
    int id;
    const char* text;
    DWORD style;
    int x, y, width, height;
};

// The sample plug-ins' pages: the title, then each page's own controls.
const Control kScanner[] = {
    {"STATIC", 1000, "Virus scanner", SS_LEFT, 12, 10, 300, 20},
    {"STATIC", 101, "Real-time protection is on: files are checked as they are opened.", SS_LEFT, 12, 44, 400, 16},
    {"STATIC", 102, "Last full scan: never", SS_LEFT, 12, 68, 400, 16},
    {"STATIC", 103, "Virus definitions: installed with this version", SS_LEFT, 12, 92, 400, 16},
    {"BUTTON", 110, "&Scan now", WS_TABSTOP | BS_PUSHBUTTON, 12, 124, 110, 26},
};
const Control kUpdates[] = {
    {"STATIC", 1000, "Updates", SS_LEFT, 12, 10, 300, 20},
    {"STATIC", 101, "Haldrex fetches new virus definitions and program files by itself.", SS_LEFT, 12, 44, 400, 16},
    {"STATIC", 102, "Backup of the previous version: 0 MB", SS_LEFT, 12, 68, 400, 16},
    {"BUTTON", 120, "S&tart Haldrex when Windows starts", WS_TABSTOP | BS_AUTOCHECKBOX, 12, 96, 300, 20},
    {"BUTTON", 121, "&Check for updates", WS_TABSTOP | BS_PUSHBUTTON, 12, 128, 130, 26},
    {"STATIC", 103, "", SS_LEFT, 12, 164, 400, 16},
};
const Control kQuarantine[] = {
    {"STATIC", 1000, "Quarantine", SS_LEFT, 12, 10, 300, 20},
    {"STATIC", 101, "Files in quarantine cannot run. Restore a file only if you trust it.", SS_LEFT, 12, 44, 400, 16},
    {"LISTBOX", 130, "", WS_TABSTOP | WS_BORDER | WS_VSCROLL | LBS_NOTIFY, 12, 68, 380, 110},
    {"BUTTON", 131, "&Restore", WS_TABSTOP | BS_PUSHBUTTON, 12, 186, 100, 26},
    {"BUTTON", 132, "&Delete", WS_TABSTOP | BS_PUSHBUTTON, 120, 186, 100, 26},
    {"STATIC", 102, "Last scan: no report yet", SS_LEFT, 12, 222, 400, 16},
};
struct Page {
    const Control* controls;
    int count;
    const char* caption;
};
const Page kPages[] = {
    {kScanner, sizeof(kScanner) / sizeof(kScanner[0]), "Scanner"},
    {kUpdates, sizeof(kUpdates) / sizeof(kUpdates[0]), "Updates"},
    {kQuarantine, sizeof(kQuarantine) / sizeof(kQuarantine[0]), "Quarantine"},
};
const int kPageCount = sizeof(kPages) / sizeof(kPages[0]);
HWND pages[kPageCount] = {};

void RegisterWindowClass()
{
    WNDCLASSA wc = {};
    wc.lpfnWndProc = DefWindowProcA;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = kWindowClass;
    RegisterClassA(&wc);
}

HWND MakeChild(const char* windowClass, const char* text, DWORD style, int x, int y, int width, int height,
               HWND parent, int id)
{
    return CreateWindowExA(0, windowClass, text, WS_CHILD | style, x, y, width, height, parent,
                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleA(nullptr), nullptr);
}

// The caption buttons' tooltips.
void SetUpFrame(HWND dialog)
{
    for (int id : {IDC_REF_MINIMIZE, IDC_REF_HELP}) {
        HWND button = GetDlgItem(dialog, id);
        HWND tip = CreateWindowExA(WS_EX_TOPMOST, TOOLTIPS_CLASSA, "", WS_POPUP | TTS_ALWAYSTIP, CW_USEDEFAULT,
                                   CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, button, nullptr,
                                   GetModuleHandleA(nullptr), nullptr);
        TOOLINFOA tool = {};
        tool.cbSize = TTTOOLINFOA_V1_SIZE;
        tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
        tool.hwnd = button;
        tool.uId = reinterpret_cast<UINT_PTR>(button);
        tool.lpszText = const_cast<char*>("");
        SendMessageA(tip, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&tool));
    }
    MoveWindow(GetDlgItem(dialog, IDC_REF_HEADER), 503, 43, 71, 18, TRUE);
}

// Three libraries loaded and started, as the console's settings name three.
void LoadLibraries()
{
    char folder[MAX_PATH] = "";
    const DWORD length = GetModuleFileNameA(nullptr, folder, MAX_PATH);
    if (length == 0 || length >= MAX_PATH)
        return;
    *(std::strrchr(folder, '\\') + 1) = '\0';
    PluginStartInfo start = {folder, nullptr, 0, nullptr};
    for (int i = 0; i < kPageCount; ++i) {
        char path[MAX_PATH];
        std::snprintf(path, sizeof path, "%sbench_reference_plugin%d.dll", folder, i);
        HMODULE module = LoadLibraryA(path);
        auto entry = module ? reinterpret_cast<PluginEntryFn>(GetProcAddress(module, "process_data")) : nullptr;
        if (entry && entry(PluginCommand::Start, reinterpret_cast<intptr_t>(&start)) == 1)
            entry(PluginCommand::Caption, 0);
    }
}

void MakePages(HWND dialog)
{
    RECT client;
    GetClientRect(dialog, &client);
    const HFONT font = reinterpret_cast<HFONT>(SendMessageA(dialog, WM_GETFONT, 0, 0));
    for (int i = 0; i < kPageCount; ++i) {
        HWND page = CreateWindowExA(0, kWindowClass, kPages[i].caption, WS_CHILD | WS_CLIPSIBLINGS, 0, 0, 10, 10,
                                    dialog, nullptr, GetModuleHandleA(nullptr), nullptr);
        for (int c = 0; c < kPages[i].count; ++c) {
            const Control& control = kPages[i].controls[c];
            HWND made = MakeChild(control.windowClass, control.text, WS_VISIBLE | control.style, control.x, control.y,
                                  control.width, control.height, page, control.id);
            SendMessageA(made, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        }
        if (i == 2) {
            HWND list = GetDlgItem(page, 130);
            SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("EICAR-Test-File    C:\\Downloads\\eicar.com"));
            SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("W32.Tresbot.B    C:\\Windows\\Temp\\setup32.exe"));
        }
        MoveWindow(page, 108, 43, client.right - 183 - 108, client.bottom - 25 - 43, TRUE);
        pages[i] = page;
        const int top = 40 + 85 * i;
        MakeChild("BUTTON", kPages[i].caption, WS_VISIBLE | WS_TABSTOP | BS_OWNERDRAW | BS_LEFT | BS_BOTTOM, 24, top,
                  84, 82, dialog, kTabFirst + i);
    }
    ShowWindow(pages[0], SW_SHOW);
}

void MakeTrayIcon()
{
    trayWindow = CreateWindowExA(0, kWindowClass, "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                 GetModuleHandleA(nullptr), nullptr);
    trayIcon.cbSize = NOTIFYICONDATAA_V1_SIZE;
    trayIcon.hWnd = trayWindow;
    trayIcon.uID = kTrayId;
    trayIcon.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
    trayIcon.uCallbackMessage = kTrayMessage;
    trayIcon.hIcon = LoadIconA(nullptr, MAKEINTRESOURCEA(32512));  // the system's application icon
    Shell_NotifyIconA(NIM_ADD, &trayIcon);
}

INT_PTR CALLBACK ReferenceProc(HWND dialog, UINT message, WPARAM, LPARAM)
{
    static bool painted = false;
    switch (message) {
    case WM_INITDIALOG:
        TraceStep("main window initialising");
        TraceStep("services answered");
        SetUpFrame(dialog);
        TraceStep("frame set up");
        LoadLibraries();
        MakePages(dialog);
        TraceStep("plug-ins loaded");
        MakeTrayIcon();
        TraceStep("tray icon made");
        SetTimer(dialog, 1, 1000, nullptr);
        return TRUE;
    case WM_PAINT:
        if (!painted) {
            painted = true;
            TraceStep("first paint");
        }
        return FALSE;
    case WM_DRAWITEM:
        return TRUE;
    case WM_CLOSE:
        Shell_NotifyIconA(NIM_DELETE, &trayIcon);
        DestroyWindow(trayWindow);
        EndDialog(dialog, IDCANCEL);
        return TRUE;
    default:
        return FALSE;
    }
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR commandLine, int)
{
    tracing = std::strstr(commandLine, "/trace:2") != nullptr;
    TraceStep("modules loaded", modulesLoaded);
    INITCOMMONCONTROLSEX controls = {sizeof(controls), ICC_WIN95_CLASSES};
    InitCommonControlsEx(&controls);
    RegisterWindowClass();
    hook = SetWindowsHookExA(WH_CALLWNDPROC, PassOn, nullptr, GetCurrentThreadId());
    const INT_PTR result = DialogBoxParamA(instance, MAKEINTRESOURCEA(IDD_REFERENCE), nullptr, ReferenceProc, 0);
    if (hook)
        UnhookWindowsHookEx(hook);
    return static_cast<int>(result);
}

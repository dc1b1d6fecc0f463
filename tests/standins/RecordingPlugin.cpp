// recording_plugin.dll, copied under other names (rec_a.dll, rec_b.dll, ...),
// plays a console plug-in and writes down every command it receives, in order,
// to "plugins.log" beside itself: "<dll name> <code> <data>", where the data of
// codes that carry an address is written as "*<value there>" and Start's as the
// program folder and trace level. Copies share the log, so a test reads the
// order across plug-ins.
//
// "<dll name>.ini" beside it, section [Plugin], says how it answers:
//   Accept=0       refuse Start            Leave=0      refuse to be left
//   Page=0         return no page          Color=<RGB>  the page's colour (0xBBGGRR)
//   Caption=<text> the tab's caption (default: the dll name without extension)
//   Answer<code>=<n>   answer n to a relayed code (default 0)
//   Value<code>=<n>    write n where an address code points, and answer 1
//   CallOnStart=<code> <data>   call the console back during Start
//   CallOnUnload=<code> <data>  call the console back on command 1, before it forgets the callback
//   WatchShows=1   from Start on, record "shown <title>" whenever a top-level
//                  window of the console becomes visible (a hook on its thread)
//   FieldDialog=1  with its page, show a small dialog "Recorded field" on the
//                  console's thread, with edit field 100 in a client edge
//   PageAtDestroy=1  on command 4, record "page alive" or "page gone": whether
//                  its page window still stood when it was told to free it
#include <windows.h>
#include <cstdio>
#include <cctype>
#include <cstdlib>
#include <string>
#include <vector>
#include <HaldrexPlugin.h>
#include "RecordingPage.h"

namespace {

HMODULE self = nullptr;
std::string name;           // "rec_a.dll"
std::string folder;         // of the dll, with a backslash
std::string caption;
ConsoleCallbackFn callback = nullptr;
RecordingPage* page = nullptr;
HHOOK showHook = nullptr;
HWND fieldDialog = nullptr;

std::string Setting(const char* key, const char* fallback = "")
{
    char value[256] = "";
    GetPrivateProfileStringA("Plugin", key, fallback, value, sizeof(value), (folder + name + ".ini").c_str());
    return value;
}

int IntSetting(const std::string& key, int fallback)
{
    const std::string text = Setting(key.c_str());
    return text.empty() ? fallback : static_cast<int>(strtol(text.c_str(), nullptr, 0));
}

// Appends "<dll name> <event>" to the shared log.
void WriteLine(const std::string& event)
{
    HANDLE file = CreateFileA((folder + "plugins.log").c_str(), FILE_APPEND_DATA,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return;
    const std::string line = name + " " + event + "\r\n";
    DWORD written = 0;
    WriteFile(file, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
    CloseHandle(file);
}

void Record(int code, const std::string& detail) { WriteLine(std::to_string(code) + " " + detail); }

void LearnOwnName()
{
    char path[MAX_PATH] = "";
    GetModuleFileNameA(self, path, MAX_PATH);
    std::string full = path;
    const size_t slash = full.find_last_of('\\');
    folder = full.substr(0, slash + 1);
    name = full.substr(slash + 1);
    for (char& ch : name)
        ch = static_cast<char>(tolower(static_cast<unsigned char>(ch)));
}

LRESULT CALLBACK WatchShows(int code, WPARAM wParam, LPARAM lParam)
{
    const CWPRETSTRUCT* call = reinterpret_cast<const CWPRETSTRUCT*>(lParam);
    if (code == HC_ACTION && call->message == WM_WINDOWPOSCHANGED && GetParent(call->hwnd) == nullptr &&
        (reinterpret_cast<const WINDOWPOS*>(call->lParam)->flags & SWP_SHOWWINDOW) != 0) {
        char title[128] = "";
        GetWindowTextA(call->hwnd, title, sizeof(title));
        WriteLine(std::string("shown ") + title);
    }
    return CallNextHookEx(showHook, code, wParam, lParam);
}

// Calls the console back with "<code> <data>" of a setting, when it names one.
void CallBack(const char* setting)
{
    const std::string call = Setting(setting);
    if (call.empty() || callback == nullptr)
        return;
    char* rest = nullptr;
    const int code = static_cast<int>(strtol(call.c_str(), &rest, 0));
    const intptr_t data = static_cast<intptr_t>(strtol(rest, nullptr, 0));
    callback(code, data);
}

intptr_t Start(const PluginStartInfo* info)
{
    Record(PluginCommand::Start, std::string(info->programFolder) + "|" + std::to_string(info->traceLevel));
    callback = info->callback;
    if (IntSetting("WatchShows", 0) != 0)
        showHook = SetWindowsHookExA(WH_CALLWNDPROCRET, WatchShows, nullptr, GetCurrentThreadId());
    CallBack("CallOnStart");
    return IntSetting("Accept", 1);
}

INT_PTR CALLBACK FieldDialogProc(HWND, UINT message, WPARAM, LPARAM) { return message == WM_INITDIALOG; }

// A dialog built in memory: a popup with a caption and one edit field with a client edge.
HWND ShowFieldDialog(HWND owner)
{
    std::vector<WORD> words;
    auto dword = [&](DWORD value) {
        words.push_back(LOWORD(value));
        words.push_back(HIWORD(value));
    };
    auto text = [&](const wchar_t* value) {
        do words.push_back(*value); while (*value++);
    };
    dword(WS_POPUP | WS_CAPTION | WS_VISIBLE);
    dword(0);
    words.insert(words.end(), {1, 10, 10, 120, 40, 0, 0});   // one item, place and size, no menu or class
    text(L"Recorded field");
    if (words.size() % 2) words.push_back(0);                  // items start on a 32-bit boundary
    dword(WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL);
    dword(WS_EX_CLIENTEDGE);
    words.insert(words.end(), {10, 10, 100, 14, 100, 0xFFFF, 0x0081});   // place, size, id, the Edit class
    text(L"field");
    words.push_back(0);
    return CreateDialogIndirectParamW(self, reinterpret_cast<const DLGTEMPLATE*>(words.data()), owner,
                                      FieldDialogProc, 0);
}

intptr_t CreatePage(CWnd* main)
{
    if (IntSetting("FieldDialog", 0) != 0 && main != nullptr)
        fieldDialog = ShowFieldDialog(main->m_hWnd);
    Record(PluginCommand::CreatePage, main != nullptr && main->m_hWnd != nullptr ? "window" : "none");
    if (IntSetting("Page", 1) == 0)
        return 0;
    page = new RecordingPage(static_cast<COLORREF>(IntSetting("Color", 0x00C08000)));
    if (!page->Create(main, name.c_str())) {
        delete page;
        page = nullptr;
    }
    return reinterpret_cast<intptr_t>(page);
}

void DestroyPage()
{
    if (fieldDialog != nullptr)
        DestroyWindow(fieldDialog);
    fieldDialog = nullptr;
    if (page == nullptr)
        return;
    page->DestroyWindow();
    delete page;
    page = nullptr;
}

intptr_t Relayed(int code, intptr_t data)
{
    if (!ConsoleSignal::DataIsAddress(code)) {
        Record(code, std::to_string(static_cast<long long>(data)));
        return IntSetting("Answer" + std::to_string(code), 0);
    }
    int* value = reinterpret_cast<int*>(data);
    Record(code, "*" + std::to_string(value != nullptr ? *value : 0));
    const std::string written = Setting(("Value" + std::to_string(code)).c_str());
    if (!written.empty() && value != nullptr) {
        *value = static_cast<int>(strtol(written.c_str(), nullptr, 0));
        return 1;
    }
    return IntSetting("Answer" + std::to_string(code), 0);
}

}  // namespace

extern "C" intptr_t HALDREX_STDCALL process_data(int command, intptr_t data)
{
    switch (command) {
    case PluginCommand::Start:
        return Start(reinterpret_cast<const PluginStartInfo*>(data));
    case PluginCommand::Caption:
        Record(command, "0");
        caption = Setting("Caption", name.substr(0, name.find('.')).c_str());
        return reinterpret_cast<intptr_t>(caption.c_str());
    case PluginCommand::CreatePage:
        return CreatePage(reinterpret_cast<CWnd*>(data));
    case PluginCommand::Select:
        Record(command, "0");
        if (page != nullptr)
            page->ShowWindow(SW_SHOW);
        return 1;
    case PluginCommand::Leave: {
        Record(command, "0");
        const int allow = IntSetting("Leave", 1);
        if (allow != 0 && page != nullptr)
            page->ShowWindow(SW_HIDE);
        return allow;
    }
    case PluginCommand::Destroy:
        Record(command, "0");
        if (IntSetting("PageAtDestroy", 0) != 0)
            WriteLine(page != nullptr && IsWindow(page->m_hWnd) ? "page alive" : "page gone");
        DestroyPage();
        return 1;
    case PluginCommand::Unload:
        Record(command, "0");
        CallBack("CallOnUnload");
        callback = nullptr;
        if (showHook != nullptr)
            UnhookWindowsHookEx(showHook);
        showHook = nullptr;
        return 1;
    default:
        return Relayed(command, data);
    }
}

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID)
{
    if (reason == DLL_PROCESS_ATTACH) {
        self = instance;
        LearnOwnName();
    }
    return TRUE;
}

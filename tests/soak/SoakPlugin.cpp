// soak_plugin.dll, copied under other names (soak_a.dll, soak_b.dll, ...), is
// a console plug-in for the long run: a page behind a tab, and on codes that
// only the first plug-in gets (the first to answer 1 ends the relay) it does
// what a plug-in does through the console's callback, or leaks on purpose:
//   12  data (kind << 24) | count: leak count items of a kind (LeakKind below)
//   13  data a help section: show it in the console's help panel
//   14  data the round and its parts (SoakCodes::RoundData): what a plug-in and the user do in the console in one
//       round of the long run, from inside it (the round's other steps come
//       from other processes): signals through the callback, relayed to the
//       plug-ins; a tab chosen; every other round a help section shown and paged
// Every other relayed code is answered 0, so it reaches every plug-in.
#include <windows.h>
#include <cctype>
#include <cstring>
#include <string>
#include <HaldrexPlugin.h>
#include "RecordingPage.h"
#include "SoakCodes.h"

namespace {

HMODULE self = nullptr;
std::string name;
ConsoleCallbackFn callback = nullptr;
RecordingPage* page = nullptr;
HWND console = nullptr;  // the console's main window

void LearnOwnName()
{
    char path[MAX_PATH] = "";
    GetModuleFileNameA(self, path, MAX_PATH);
    name = path;
    name = name.substr(name.find_last_of('\\') + 1);
    for (char& ch : name) ch = static_cast<char>(tolower(static_cast<unsigned char>(ch)));
}

// Leaks on purpose: nothing here is ever freed.
void Leak(int kind, int count)
{
    for (int i = 0; i < count; ++i) {
        switch (kind) {
        case SoakCodes::LeakMemory: {
            char* block = new char[SoakCodes::kLeakBlock];
            memset(block, i + 1, SoakCodes::kLeakBlock);
            break;
        }
        case SoakCodes::LeakHandle:
            CreateEventA(nullptr, TRUE, FALSE, nullptr);
            break;
        case SoakCodes::LeakGdi:
            CreateSolidBrush(RGB(i % 256, 7, 9));
            break;
        case SoakCodes::LeakWindow:
            CreateWindowExA(0, "STATIC", "leaked", WS_POPUP, 0, 0, 4, 4, nullptr, nullptr, self, nullptr);
            break;
        case SoakCodes::LeakMenu:
            CreatePopupMenu();
            break;
        default:
            return;
        }
    }
}

// A click on one of the console's buttons, as the button reports it.
void Click(int id)
{
    HWND button = GetDlgItem(console, id);
    SendMessageA(console, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(button));
}

intptr_t PlayRound(int round, int parts)
{
    if (!callback || !console) return 0;
    // Signals: one that no plug-in answers, broadcasts, values asked for by address,
    // popups closed (which turns the tray menu off) and the tray menu on again.
    if (parts & SoakCodes::PartSignals) {
        int value = 0;
        callback(ConsoleSignal::FirstAnswer11, round);
        callback(ConsoleSignal::Broadcast27, round);
        callback(ConsoleSignal::GetValue17, reinterpret_cast<intptr_t>(&value));
        callback(ConsoleSignal::BackupSize, reinterpret_cast<intptr_t>(&value));
        callback(ConsoleSignal::Broadcast29, round);
        callback(ConsoleSignal::ClosePopupsOrTrayMenu, ConsoleSignal::kClosePopups);
        callback(ConsoleSignal::ClosePopupsOrTrayMenu, ConsoleSignal::kTrayMenuOn);
    }
    // A tab, and every other round a help section paged forward twice and back once.
    if (parts & SoakCodes::PartTab) Click(SoakCodes::kFirstTab + round % SoakCodes::kPages);
    if (!(parts & SoakCodes::PartHelp) || !SoakCodes::HelpRound(round)) return 1;
    int section = SoakCodes::HelpSection(round);
    callback(ConsoleSignal::HelpSection, reinterpret_cast<intptr_t>(&section));
    Click(SoakCodes::kHelpNext);
    Click(SoakCodes::kHelpNext);
    Click(SoakCodes::kHelpPrevious);
    return 1;
}

intptr_t Relayed(int code, intptr_t data)
{
    switch (code) {
    case SoakCodes::kLeak:
        Leak(static_cast<int>(data >> 24), static_cast<int>(data & 0xFFFFFF));
        return 1;
    case SoakCodes::kHelpSection: {
        int section = static_cast<int>(data);
        if (callback) callback(ConsoleSignal::HelpSection, reinterpret_cast<intptr_t>(&section));
        return 1;
    }
    case SoakCodes::kRound:
        return PlayRound(static_cast<int>(data & 0xFFFFFF), static_cast<int>(data >> 24));
    default:
        return 0;
    }
}

}  // namespace

extern "C" intptr_t HALDREX_STDCALL process_data(int command, intptr_t data)
{
    switch (command) {
    case PluginCommand::Start:
        callback = reinterpret_cast<const PluginStartInfo*>(data)->callback;
        return 1;
    case PluginCommand::Caption:
        return reinterpret_cast<intptr_t>(name.c_str());
    case PluginCommand::CreatePage:
        console = reinterpret_cast<CWnd*>(data)->m_hWnd;
        page = new RecordingPage(RGB(0, 96, 160));
        if (!page->Create(reinterpret_cast<CWnd*>(data), name.c_str())) {
            delete page;
            page = nullptr;
        }
        return reinterpret_cast<intptr_t>(page);
    case PluginCommand::Select:
        if (page) page->ShowWindow(SW_SHOW);
        return 1;
    case PluginCommand::Leave:
        if (page) page->ShowWindow(SW_HIDE);
        return 1;
    case PluginCommand::Destroy:
        if (page) {
            page->DestroyWindow();
            delete page;
            page = nullptr;
        }
        return 1;
    case PluginCommand::Unload:
        callback = nullptr;
        console = nullptr;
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

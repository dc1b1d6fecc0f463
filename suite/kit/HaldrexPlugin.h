#pragma once
// The Haldrex plug-in kit: what a plug-in of the console (tolvane) and the
// console itself agree on. A plug-in is a DLL that exports "process_data"
// (undecorated: add process_data.def of this folder to the link) and links the
// framework DLL, because the console hands it its main window as a CWnd and
// moves the page the plug-in returns as one.
//
// Life of a plug-in, all on the console's user-interface thread:
//   Start (0)  -> Caption (2) -> [the console loads the others]
//   CreatePage (3) -> Caption (2) again for the tab -> Select (5) / Leave (6) ...
//   Destroy (4) to every plug-in, then Unload (1) to every plug-in, then FreeLibrary.
// In between, signals that other plug-ins or modules send through the console
// arrive as commands with their signal code (ConsoleSignal below).
#include <cstddef>
#include <cstdint>

#if defined(_WIN32)
#define HALDREX_STDCALL __stdcall
#else
#define HALDREX_STDCALL
#endif

// The console's callback: a signal code and its data word; the answer is the
// console's result for that code. Valid from Start until Unload.
typedef int(HALDREX_STDCALL* ConsoleCallbackFn)(int code, intptr_t data);

// The entry point "process_data": a command or signal code and its data word.
// The answer is a number or an address, by command.
typedef intptr_t(HALDREX_STDCALL* PluginEntryFn)(int command, intptr_t data);

extern "C" intptr_t HALDREX_STDCALL process_data(int command, intptr_t data);

// Commands the console sends to a plug-in.
namespace PluginCommand {
enum Code : int {
    Start = 0,       // data: const PluginStartInfo*, valid during the call. Answer 1 to be loaded.
    Unload = 1,      // data 0: the library is unloaded right after.
    Caption = 2,     // data 0: answer the address of the tab's NUL-terminated caption.
    CreatePage = 3,  // data: the console's main window (CWnd*). Answer the page (CWnd*), a child
                     // window of it; the console moves it into the page area and never frees it.
    Destroy = 4,     // data 0: the main window goes; sent to every plug-in before any Unload.
    Select = 5,      // data 0: this plug-in's tab was chosen: show the page.
    Leave = 6,       // data 0: another tab was chosen. Answer 0 to keep this page selected;
                     // any other answer lets it go (then hide the page).
};
}

// What a plug-in gets with Start. Copy what you need: the record lives only
// during the call (the folder text lives as long as the console).
struct PluginStartInfo {
    const char* programFolder;   // the console's program folder, ending with a backslash
    void* reserved;              // not given a value
    int traceLevel;              // 0 when the console does not trace
    ConsoleCallbackFn callback;  // ConsoleCallback
};
#if defined(_WIN32) && !defined(_WIN64)
// The i686 layout is fixed: plug-ins built separately, by other compilers, read
// these offsets and pass these sizes.
static_assert(sizeof(PluginStartInfo) == 16, "plug-ins built separately read four 32-bit fields");
static_assert(offsetof(PluginStartInfo, programFolder) == 0, "programFolder first");
static_assert(offsetof(PluginStartInfo, reserved) == 4, "reserved at 4");
static_assert(offsetof(PluginStartInfo, traceLevel) == 8, "traceLevel at 8");
static_assert(offsetof(PluginStartInfo, callback) == 12, "callback at 12");
static_assert(sizeof(intptr_t) == 4, "a data word is 32 bits");
static_assert(sizeof(int) == 4, "a command or signal code is 32 bits");
static_assert(sizeof(ConsoleCallbackFn) == 4 && sizeof(PluginEntryFn) == 4, "entry points are 32-bit addresses");
#endif

// Signal codes: plug-ins send them through the callback (other programs as the
// window message WM_USER + 101), and the console relays some of them to the
// plug-ins in loading order, the sender included. A plug-in answers 1 when it
// handled a relayed code.
namespace ConsoleSignal {
enum Code : int {
    // Data is a number. 2: relayed to every plug-in, which closes its popups.
    // Any other: the tray icon's menu off (0) or on (not 0).
    ClosePopupsOrTrayMenu = 10,
    // Data passed on unchanged; relayed until a plug-in answers 1. Result: 1 if one did.
    FirstAnswer11 = 11,
    FirstAnswer12 = 12,
    FirstAnswer13 = 13,
    FirstAnswer14 = 14,
    FirstAnswer28 = 28,
    // Data: address of an int that receives a value. Relayed with the address of a
    // value that holds -1, until a plug-in answers 1. Result: 1 when the value changed.
    GetValue17 = 17,
    GetValue18 = 18,
    GetValue19 = 19,
    GetValue20 = 20,
    GetValue23 = 23,
    // Data: address of an int that a plug-in may change; relayed until one answers 1.
    ExchangeValue24 = 24,
    // Data passed on unchanged; relayed to every plug-in, answers ignored.
    Broadcast27 = 27,
    Broadcast29 = 29,
    // Data: address of an int, the help section the console's help panel shows.
    HelpSection = 31,
    // Data: address of an int that receives "BackupSize" of the console's settings (0 without).
    BackupSize = 38,
    // Data: address of an int; not 0 writes the console's auto-start value, 0 deletes it.
    AutoStart = 39,
};

// Data words of ClosePopupsOrTrayMenu.
const intptr_t kTrayMenuOff = 0;
const intptr_t kTrayMenuOn = 1;
const intptr_t kClosePopups = 2;

// Whether the code's data word is the address of an int in the console's
// process: only callers inside that process can use such a code.
constexpr bool DataIsAddress(int code)
{
    switch (code) {
    case GetValue17: case GetValue18: case GetValue19: case GetValue20: case GetValue23:
    case ExchangeValue24: case HelpSection: case BackupSize: case AutoStart:
        return true;
    default:
        return false;
    }
}
}  // namespace ConsoleSignal

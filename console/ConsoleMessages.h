#pragma once
#include <windows.h>
#include <cstdint>
#include "SuiteNames.h"

// Window messages through which other modules and the console's own parts
// reach the console. The registered numbers are taken once at process start.
#define WM_CONSOLE_SIGNAL SuiteNames::kConsoleSignalMessage
static_assert(WM_CONSOLE_SIGNAL == WM_USER + 101, "plug-ins and other modules send this number");
// The tray icon asks its owner for the menu texts; wParam is the popup menu.
#define WM_TRAY_MENU_TEXTS (WM_APP + 16)
// The tray icon's notifications, first from the start-up and then after the
// taskbar came back.
#define WM_TRAY_NOTIFY (WM_APP + 15)
#define WM_TRAY_NOTIFY_AGAIN WM_USER

extern const UINT WM_TASKBAR_CREATED;
extern const UINT WM_TOLVANE_FIND_CONSOLE;
extern const UINT WM_QX_SIGNAL_OUT;
extern const UINT WM_QX_SIGNAL_IN;

// Entry to the console's signal dispatcher for plug-ins and console dialogs;
// valid while the main window exists (0 without one).
int __stdcall ConsoleCallback(int code, intptr_t data);

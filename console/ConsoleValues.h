#pragma once
#include <windows.h>

class CWinApp;

// The console's process-wide values, worked out once by the application object
// before any window exists and handed to the main window as one value.
struct ConsoleValues {
    char programFolder[MAX_PATH] = "";  // ends with a backslash
    char settingsPath[MAX_PATH] = "";   // the program folder followed by "tolvane.ini"
    char productName[MAX_PATH] = "";    // window title and tray tooltip
    int traceLevel = 0;                 // handed to every plug-in
    CWinApp* placementProfile = nullptr;  // keeps the window placement; none: not kept
};

#pragma once
#include <windows.h>
#include "ReplacerOptions.h"

// The replacer's process-wide values, worked out once by the application
// object and handed to its dialog as one value.
struct ReplacerValues {
    ReplacerOptions options;
    bool windowsNt = true;
    char programFolder[MAX_PATH] = "";  // ends with a backslash; empty when unknown
    char settingsPath[MAX_PATH] = "";   // the program folder followed by "live.ini"; empty without one
};

#pragma once
#include <windows.h>

// The reporting program's process-wide values, worked out once by the
// application object and handed to its dialog as one value.
struct ReportingValues {
    char settingsPath[MAX_PATH] = "";  // the program folder followed by "tolvane.ini"; empty when unknown
};

#pragma once
#include <windows.h>

// The registered messages between the replacer and the suite's modules,
// registered once when the program starts.
struct ReplacerMessages {
    // Replacer to modules, posted: wParam is the replacer's window.
    static const UINT SignalOut;
    // Module to replacer, sent: wParam is the module's process id.
    static const UINT SignalIn;
};

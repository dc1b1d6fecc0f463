#pragma once
#include <windows.h>

// Every period and wait of the replacer in one place, so a test of the flow can
// run it with short ones. The defaults are the program's own.
struct ReplacerTimings {
    DWORD signalDelayMs = 1000;        // pause before the modules are signalled
    DWORD firstCheckMs = 3000;         // first all-down check after the signal
    DWORD checkMs = 100;               // later all-down checks
    DWORD moduleTimeoutMs = 600000;    // overall wait for the modules
    DWORD serviceStopWaitMs = 30000;   // wait for one " stop" run to end
    DWORD serviceStartPollMs = 100;    // poll period for a started service's process
    int serviceStartPolls = 300;       // polls before giving up on it
    DWORD serviceStartPauseMs = 3000;  // pause after each service start
    DWORD moduleReadyMs = 10000;       // longest wait for a module started before the signal to take input
};

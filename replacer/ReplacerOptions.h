#pragma once
#include <windows.h>

// The replacer's command line, already lower-cased. Each option is found by a
// plain substring search, as the updater may put anything around it.
class ReplacerOptions {
public:
    // False with "/auto" or "/back": a needed reboot is never asked for.
    bool showPrompt = true;
    // "/tolvane:<decimal window handle>": only the console is closed and started again.
    bool consoleMode = false;
    HWND consoleWindow = nullptr;

    static ReplacerOptions Parse(const char* commandLine);
};

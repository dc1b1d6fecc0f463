#pragma once
#include <windows.h>

// The console's auto-start value "Tolvane": older installations left it under
// RunServices, where it no longer starts the console at log-on.
class ConsoleAutoStart {
public:
    // Moves HKLM ...\RunServices "Tolvane" to HKLM ...\Run with the same text,
    // quoted when it is the path of a file that holds a blank.
    // Does nothing when there is no such value; registry failures end it
    // silently, with the value still under RunServices unless Run holds it.
    static void MoveToRun();
    // The same below another root key (the tests' own scratch key).
    static void MoveToRun(HKEY root);
};

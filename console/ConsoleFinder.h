#pragma once
#include <windows.h>

// Finds the main window of a console that is already running and acts on it
// for a second start.
class ConsoleFinder {
public:
    // The running console's main window, or nullptr when none answers.
    static HWND Find();
    // Asks it to close and waits up to the given time for its process to end.
    static void Stop(HWND console, DWORD waitMilliseconds);
    // Shows, restores and brings it to the front.
    static void BringForward(HWND console);

private:
    static BOOL CALLBACK TestWindow(HWND hwnd, LPARAM found);
};

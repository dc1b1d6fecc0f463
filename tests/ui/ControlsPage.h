#pragma once
#include <windows.h>

// The gallery's page of standard controls (template IDD_CONTROLS): one of each
// kind the skinning hook frames, and some it leaves alone, filled with items
// and values; an edit field is added after the page has started, so it reaches
// the hook through WM_PARENTNOTIFY. A plain Win32 dialog, so a test can run it
// in its own thread's message loop.
class ControlsPage {
public:
    struct Options {
        POINT position = {120, 80};
        UINT closeAfter = 0;  // milliseconds, 0: stays open
    };

    // Modeless, for tests; the caller destroys it.
    static HWND Create(HINSTANCE module, const Options& options);
    // Modal, for the gallery program.
    static INT_PTR Run(HINSTANCE module, const Options& options);

private:
    static INT_PTR CALLBACK Procedure(HWND page, UINT message, WPARAM wParam, LPARAM lParam);
    static void Fill(HWND page);
    static void FillToolbar(HWND toolbar);
    static void AddLateEdit(HWND page);
};

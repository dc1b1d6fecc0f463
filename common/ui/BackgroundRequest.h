#pragma once
#include <windows.h>

// How a control that looks transparent asks its parent to paint what lies
// under it: the message's lParam points to the rectangle in screen
// coordinates, and a parent that paints it answers TRUE. The control need not
// know the parent's class; CSkinnedDialog answers.
class BackgroundRequest {
public:
    // Next to HoverTracker's message, clear of the dialog manager's and the programs' own.
    static const UINT kMessage = WM_USER + 0x2A4;

    static bool Send(HWND control, const RECT& screenRect)
    {
        const HWND parent = GetParent(control);
        return parent != nullptr &&
               SendMessageA(parent, kMessage, 0, reinterpret_cast<LPARAM>(&screenRect)) == TRUE;
    }
};

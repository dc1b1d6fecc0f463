#pragma once
#include <windows.h>

class CWnd;

// Mouse-over tracking shared by the icon buttons and the link labels: a mouse
// move tells the control when the mouse enters (the private enter message)
// and leaves (WM_MOUSELEAVE), and asks the system for WM_MOUSELEAVE.
class HoverTracker {
public:
    // Sent by a control to itself when the mouse enters it.
    static const UINT kMouseEnterMessage = WM_USER + 0x2A3;

    // Call from WM_MOUSEMOVE with the message's lParam and the control's hover mark.
    static void OnMouseMove(CWnd& control, bool hover, LPARAM lParam);
};

#pragma once
#include <windows.h>

// How a control that looks transparent asks its parent to paint what lies
// under it: the message's lParam points to the rectangle in screen
// coordinates, and a parent that paints it answers TRUE. The control need not
// know the parent's class; CSkinnedDialog answers.
//
// The lParam is an address, so the parent reads it only for a request that its
// own thread is sending through Send at that moment. Any other message with this
// number (posted, or sent by another thread or process, whatever its lParam)
// is refused without being read. The thread's own mark decides, not the system's
// in-send state: that state also reports a control's own request as foreign
// while the thread handles a message another thread sent (a button that
// redraws at once for a WM_SETTEXT from another process).
class BackgroundRequest {
public:
    // Next to HoverTracker's message, clear of the dialog manager's and the programs' own.
    static const UINT kMessage = WM_USER + 0x2A4;

    static bool Send(HWND control, const RECT& screenRect);

    // For the parent handling kMessage: the rectangle, when the lParam is the
    // one of a request this thread is sending now; otherwise nullptr.
    static const RECT* OwnRequest(LPARAM lParam);
};

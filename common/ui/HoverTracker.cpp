/*
 * Turns mouse moves into enter and leave messages by comparing the position with the caller's
 * hover mark, which the control must update when it handles them.
 */
#include "HoverTracker.h"
#include <CWnd.h>
#include <commctrl.h>
#include <windowsx.h>

void HoverTracker::OnMouseMove(CWnd& control, bool hover, LPARAM lParam)
{
    RECT client;
    control.GetClientRect(&client);
    POINT point = {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    const bool inside = PtInRect(&client, point) != FALSE;
    if (!hover && inside) {
        control.SendMessage(kMouseEnterMessage);
    } else if (hover && !inside) {
        control.SendMessage(WM_MOUSELEAVE);
    }
    // A TME_LEAVE request is used up once the leave message arrives, so each move renews it.
    TRACKMOUSEEVENT track = {sizeof(track), TME_LEAVE, control.m_hWnd, HOVER_DEFAULT};
    _TrackMouseEvent(&track);
}

/*
 * Draws an edit and its attached up-down control as one field. AttachedUpDown looks for the
 * partner afresh at each use, so one that is added or removed later is taken into account.
 * DrawFrame widens the field to the partner's side, and WindowProc draws both again when the edit
 * is enabled or disabled.
 */
#include "CSkinnedEdit.h"
#include <commctrl.h>
#include "WindowClass.h"
#include "SkinPainter.h"

HWND CSkinnedEdit::AttachedUpDown(HWND edit, bool aligned)
{
    HWND next = GetWindow(edit, GW_HWNDNEXT);
    if (!next || !IsWindowClass(next, UPDOWN_CLASSA)) return nullptr;
    if (aligned && !(GetWindowLongA(next, GWL_STYLE) & (UDS_ALIGNRIGHT | UDS_ALIGNLEFT))) return nullptr;
    // Following the edit is not enough: the up-down control must name this very window as its
    // buddy.
    return reinterpret_cast<HWND>(SendMessageA(next, UDM_GETBUDDY, 0, 0)) == edit ? next : nullptr;
}

LRESULT CSkinnedEdit::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != WM_ENABLE) return BaseWindowProc(message, wParam, lParam);
    PassOn(message, wParam, lParam);
    Redraw();
    // The up-down control shares the field's frame, so it is drawn again too.
    if (HWND upDown = AttachedUpDown(window_, false)) SendMessageA(upDown, WM_PAINT, 0, 0);
    return 0;
}

void CSkinnedEdit::DrawFrame(HDC dc, const RECT& rect)
{
    RECT field = rect;
    if (HWND upDown = AttachedUpDown(window_, true)) {
        const LONG style = GetWindowLongA(upDown, GWL_STYLE);
        const int edge = GetSystemMetrics(SM_CXEDGE);
        RECT box = {};
        GetWindowRect(upDown, &box);
        const int width = box.right - box.left;
        const int height = box.bottom - box.top;
        const bool left = (style & UDS_ALIGNLEFT) != 0;
        if (left) {
            // The edge width is left out because the two borders share it: an up-down control 17
            // wide with an edge of 2 moves the side by 15.
            field.left -= width - edge;
        } else {
            field.right += width - edge;
        }
        // The field's inner light line runs on over the up-down control.
        const int color = IsWindowEnabled(window_) ? COLOR_BTNHIGHLIGHT : COLOR_BTNFACE;
        SkinWindowDC boxDC(upDown, SkinWindowDC::WholeWindow);
        if (boxDC.Get()) {
            SkinPainter::Fill(boxDC.Get(), 1, 1, width - edge - 1, 1, color);
            if (left) SkinPainter::Fill(boxDC.Get(), 1, 1, 1, height - edge - 1, color);
        }
    }
    SkinPainter::PlainFrame(dc, field, window_);
}

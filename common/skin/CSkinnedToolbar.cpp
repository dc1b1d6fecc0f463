/*
 * Draws flat button frames on a toolbar without TBSTYLE_FLAT and tells whether they are out of
 * date for a mouse position. DrawFrame stores the button under the mouse in hotItem_, and
 * HotChanged compares that with what ButtonAt finds now. A paint message clears the index first,
 * so a later comparison does not rest on frames that may have been painted over.
 */
#include "CSkinnedToolbar.h"
#include <commctrl.h>
#include "SkinPainter.h"

namespace {

bool GetButton(HWND toolbar, int index, TBBUTTON* button)
{
    *button = TBBUTTON();
    return SendMessageA(toolbar, TB_GETBUTTON, index, reinterpret_cast<LPARAM>(button)) != 0;
}

}  // namespace

LRESULT CSkinnedToolbar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_PAINT || message == WM_NCPAINT) hotItem_ = -1;
    return BaseWindowProc(message, wParam, lParam);
}

int CSkinnedToolbar::ButtonAt(POINT screen) const
{
    POINT point = screen;
    ScreenToClient(window_, &point);
    const int count = static_cast<int>(SendMessageA(window_, TB_BUTTONCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        TBBUTTON button;
        // Separators are no hit: resting on one gives -1, the same as empty space.
        if (!GetButton(window_, i, &button) || (button.fsStyle & TBSTYLE_SEP)) continue;
        RECT item = {};
        if (SendMessageA(window_, TB_GETITEMRECT, i, reinterpret_cast<LPARAM>(&item)) && PtInRect(&item, point)) {
            return i;
        }
    }
    return -1;
}

BOOL CSkinnedToolbar::HotChanged(POINT cursor)
{
    // Unchanged only while this toolbar is the hot window and the same button, or none, is under
    // the mouse.
    return !(registry_.HotWindow() == window_ && ButtonAt(cursor) == hotItem_);
}

void CSkinnedToolbar::DrawFrame(HDC, const RECT&)
{
    if (GetWindowLongA(window_, GWL_STYLE) & TBSTYLE_FLAT) return;
    // The frames lie around the buttons, so a client area context is taken here instead of the one
    // passed in.
    SkinWindowDC client(window_, SkinWindowDC::ClientArea);
    if (!client.Get()) return;
    POINT cursor = {};
    GetCursorPos(&cursor);
    ScreenToClient(window_, &cursor);
    hotItem_ = -1;
    const int count = static_cast<int>(SendMessageA(window_, TB_BUTTONCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        TBBUTTON button;
        if (!GetButton(window_, i, &button) || (button.fsStyle & TBSTYLE_SEP)) continue;
        RECT item = {};
        if (!SendMessageA(window_, TB_GETITEMRECT, i, reinterpret_cast<LPARAM>(&item))) continue;
        const bool under = PtInRect(&item, cursor) != FALSE;
        // Stored for a disabled button too. ButtonAt ignores the enabled state, so leaving it out
        // would make HotChanged report a change for as long as the mouse rests there.
        if (under) hotItem_ = i;
        const bool hot = under && (button.fsState & TBSTATE_ENABLED);
        const bool checked = (button.fsState & TBSTATE_CHECKED) != 0;
        if (checked && hot) {
            SkinPainter::DoubleFrame(client.Get(), item, COLOR_3DDKSHADOW, COLOR_BTNHIGHLIGHT, COLOR_BTNSHADOW,
                                     COLOR_BTNSHADOW);
        } else if (checked) {
            SkinPainter::DoubleFrame(client.Get(), item, COLOR_BTNSHADOW, COLOR_BTNHIGHLIGHT, COLOR_BTNFACE,
                                     COLOR_BTNFACE);
        } else if (hot) {
            SkinPainter::DoubleFrame(client.Get(), item, COLOR_BTNHIGHLIGHT, COLOR_3DDKSHADOW, COLOR_3DLIGHT,
                                     COLOR_BTNSHADOW);
        } else {
            SkinPainter::DoubleFrame(client.Get(), item, COLOR_BTNHIGHLIGHT, COLOR_BTNSHADOW, COLOR_BTNFACE,
                                     COLOR_BTNFACE);
        }
    }
}

/*
 * Draws raised frames over the items of a header and keeps track of the item under the mouse.
 * DrawFrame works on the client area instead of the device context it is given, and stores the hot
 * item at the end. HotChanged compares the cursor with that stored item, so moving between items
 * asks for a new drawing although the window stays the same.
 */
#include "CSkinnedHeader.h"
#include <commctrl.h>
#include "SkinPainter.h"

int CSkinnedHeader::ItemAt(POINT screen) const
{
    POINT point = screen;
    ScreenToClient(window_, &point);
    RECT client = {};
    GetClientRect(window_, &client);
    if (point.y < client.top || point.y >= client.bottom) return -1;
    const int count = static_cast<int>(SendMessageA(window_, HDM_GETITEMCOUNT, 0, 0));
    int x = 0;
    for (int i = 0; i < count; ++i) {
        HDITEMA item = {};
        item.mask = HDI_WIDTH;
        // Without this width the positions of the items after it are unknown, so the search ends
        // with -1.
        if (!SendMessageA(window_, HDM_GETITEMA, i, reinterpret_cast<LPARAM>(&item))) break;
        // The right end is exclusive. With widths 50 and 70, x = 60 misses 0 to 50 and falls into
        // 50 to 120, which gives item 1.
        if (point.x >= x && point.x < x + item.cxy) return i;
        x += item.cxy;
    }
    return -1;
}

BOOL CSkinnedHeader::HotChanged(POINT cursor)
{
    return !(registry_.HotWindow() == window_ && ItemAt(cursor) == hotItem_);
}

void CSkinnedHeader::DrawFrame(HDC, const RECT&)
{
    SkinWindowDC client(window_, SkinWindowDC::ClientArea);
    if (!client.Get()) return;
    RECT all = {};
    GetClientRect(window_, &all);
    const int count = static_cast<int>(SendMessageA(window_, HDM_GETITEMCOUNT, 0, 0));
    int end = all.left;
    for (int i = 0; i < count; ++i) {
        RECT item = {};
        if (!SendMessageA(window_, HDM_GETITEMRECT, i, reinterpret_cast<LPARAM>(&item))) continue;
        SkinPainter::DoubleFrame(client.Get(), item, COLOR_BTNHIGHLIGHT, COLOR_BTNSHADOW, COLOR_BTNFACE,
                                 COLOR_BTNFACE);
        // Keeps the furthest right edge, whatever order the items come in; the space beyond it
        // gets a frame of its own.
        if (item.right > end) end = item.right;
    }
    if (end < all.right) {
        const RECT rest = {end, all.top, all.right, all.bottom};
        SkinPainter::DoubleFrame(client.Get(), rest, COLOR_BTNHIGHLIGHT, COLOR_BTNSHADOW, COLOR_BTNFACE,
                                 COLOR_BTNFACE);
    }

    // The item under the mouse while the mouse is over the parent's client area.
    POINT cursor = {};
    GetCursorPos(&cursor);
    const HWND parent = GetParent(window_);
    RECT parentArea = {};
    GetClientRect(parent, &parentArea);
    MapWindowPoints(parent, HWND_DESKTOP, reinterpret_cast<POINT*>(&parentArea), 2);
    hotItem_ = PtInRect(&parentArea, cursor) ? ItemAt(cursor) : -1;

    // A skinned list view shows itself hot while one of its columns is.
    if (CSkinnedControl* list = registry_.Find(parent)) {
        const bool hot = hotItem_ != -1;
        // Redrawn only on a change, since this runs at each drawing of the header.
        if (list->IsHot() != hot) {
            list->SetHot(hot);
            list->Redraw();
        }
    }
}

#pragma once
#include "CSkinnedControl.h"

// A header with button items (HDS_BUTTONS): every item and the rest of the
// header get a flat raised frame; the item under the mouse is its hot item.
class CSkinnedHeader : public CSkinnedControl {
public:
    CSkinnedHeader(HWND window, SkinRegistry& registry) : CSkinnedControl(window, registry) {}

    BOOL HotChanged(POINT cursor) override;
    void DrawFrame(HDC dc, const RECT& rect) override;

private:
    // The item under a screen point, -1 for none.
    int ItemAt(POINT screen) const;
};

#pragma once
#include "CSkinnedControl.h"

// A toolbar that is not flat: every button gets a flat frame, raised under the
// mouse and sunk when checked.
class CSkinnedToolbar : public CSkinnedControl {
public:
    CSkinnedToolbar(HWND window, SkinRegistry& registry) : CSkinnedControl(window, registry) {}

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL HotChanged(POINT cursor) override;
    void DrawFrame(HDC dc, const RECT& rect) override;

private:
    // The button (not a separator) under a screen point, -1 for none.
    int ButtonAt(POINT screen) const;
};

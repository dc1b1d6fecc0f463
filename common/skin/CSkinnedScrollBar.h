#pragma once
#include "CSkinnedControl.h"

// A scroll bar control: flat arrow boxes and thumb.
class CSkinnedScrollBar : public CSkinnedControl {
public:
    CSkinnedScrollBar(HWND window, SkinRegistry& registry) : CSkinnedControl(window, registry) {}

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void DrawFrame(HDC dc, const RECT& rect) override;
};

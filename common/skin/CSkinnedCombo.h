#pragma once
#include "CSkinnedControl.h"

// A drop-down combo box: the flat frame with a flat drop-down button.
class CSkinnedCombo : public CSkinnedControl {
public:
    explicit CSkinnedCombo(HWND window) : CSkinnedControl(window) {}

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void DrawFrame(HDC dc, const RECT& rect) override;
};

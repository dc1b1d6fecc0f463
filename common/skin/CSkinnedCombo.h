#pragma once
#include "CSkinnedControl.h"

// A drop-down combo box: the flat frame with a flat drop-down button.
class CSkinnedCombo : public CSkinnedControl {
public:
    CSkinnedCombo(HWND window, SkinRegistry& registry) : CSkinnedControl(window, registry) {}

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void DrawFrame(HDC dc, const RECT& rect) override;
};

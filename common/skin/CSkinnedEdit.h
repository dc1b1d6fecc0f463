#pragma once
#include "CSkinnedControl.h"

// An edit field with a client edge. An up-down control attached to it (the
// next window, with the edit as its buddy) is framed together with it as one field.
class CSkinnedEdit : public CSkinnedControl {
public:
    CSkinnedEdit(HWND window, SkinRegistry& registry) : CSkinnedControl(window, registry) {}

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void DrawFrame(HDC dc, const RECT& rect) override;

    // The up-down control that follows the edit and has it as its buddy;
    // with aligned set only one that sits at the edit's left or right side.
    static HWND AttachedUpDown(HWND edit, bool aligned);
};

#pragma once
#include "CSkinnedControl.h"

// An up-down control: two flat arrow boxes; beside its buddy it closes the
// buddy's frame, and it hands its hot state to the buddy (or to a skinned parent,
// such as a date picker).
class CSkinnedUpDown : public CSkinnedControl {
public:
    CSkinnedUpDown(HWND window, SkinRegistry& registry) : CSkinnedControl(window, registry) {}

    void DrawFrame(HDC dc, const RECT& rect) override;
};

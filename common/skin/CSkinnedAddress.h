#pragma once
#include "CSkinnedControl.h"

// An IP address control: the plain frame, drawn again when one of its fields
// gains or loses the focus.
class CSkinnedAddress : public CSkinnedControl {
public:
    CSkinnedAddress(HWND window, SkinRegistry& registry) : CSkinnedControl(window, registry) {}

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};

#pragma once
#include "CSkinnedControl.h"

// An IP address control: the plain frame, drawn again when one of its fields
// gains or loses the focus.
class CSkinnedAddress : public CSkinnedControl {
public:
    explicit CSkinnedAddress(HWND window) : CSkinnedControl(window) {}

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};

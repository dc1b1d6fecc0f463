#pragma once
#include "CSkinnedCombo.h"

// A date and time picker: a combo frame, or the plain frame when it shows an
// up-down control (DTS_UPDOWN) instead of its drop-down button.
class CSkinnedDateTime : public CSkinnedCombo {
public:
    CSkinnedDateTime(HWND window, SkinRegistry& registry) : CSkinnedCombo(window, registry) {}

    void DrawFrame(HDC dc, const RECT& rect) override;
};

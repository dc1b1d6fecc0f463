#pragma once
#include "CSkinnedControl.h"

// A trackbar: a flat channel and a flat thumb.
class CSkinnedTrackbar : public CSkinnedControl {
public:
    CSkinnedTrackbar(HWND window, SkinRegistry& registry) : CSkinnedControl(window, registry) {}

    void DrawFrame(HDC dc, const RECT& rect) override;

private:
    // The five-sided thumb whose point faces the ticks.
    void DrawArrowThumb(HDC dc, const RECT& thumb, LONG style);
};

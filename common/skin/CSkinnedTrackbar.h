#pragma once
#include "CSkinnedControl.h"

// A trackbar: a flat channel and a flat thumb.
class CSkinnedTrackbar : public CSkinnedControl {
public:
    CSkinnedTrackbar(HWND window, SkinRegistry& registry) : CSkinnedControl(window, registry) {}

    void DrawFrame(HDC dc, const RECT& rect) override;

    // The channel of a vertical trackbar, upright, in client coordinates.
    // Windows' trackbar reports it lying down (its length across): it is
    // stood up and centred on the thumb, by the style. One reported upright
    // already, as some implementations do, is the channel as it is drawn.
    static RECT VerticalChannel(const RECT& reported, const RECT& thumb, LONG style);

private:
    // The five-sided thumb whose point faces the ticks.
    void DrawArrowThumb(HDC dc, const RECT& thumb, LONG style);
};

/*
 * Draws flat frames, arrow boxes and scroll bars out of filled rectangles, and single pixels for
 * slanting lines. Frame builds on Fill and DoubleFrame on Frame; PlainFrame, and ComboFrame
 * through it, add the window's own scroll bars. ScrollBar asks the system for the scroll state,
 * while ComputeThumb works on the passed values alone.
 */
#include "SkinPainter.h"
#include <climits>

namespace {

// MulDiv for values that may leave the int range; rounds as MulDiv does.
int ScaledBy(long long value, long long numerator, long long denominator)
{
    if (denominator == 0) return 0;
    long long product = value * numerator;
    const bool negative = (product < 0) != (denominator < 0);
    if (product < 0) product = -product;
    if (denominator < 0) denominator = -denominator;
    // Adding half the denominator rounds halves away from zero: 15 / 2 gives 8 and -15 / 2 gives
    // -8, because the sign was taken off first.
    const long long result = (product + denominator / 2) / denominator;
    return static_cast<int>(negative ? -result : result);
}

}  // namespace

void SkinPainter::Fill(HDC dc, int x, int y, int width, int height, int colorIndex)
{
    if (width <= 0 || height <= 0) return;
    const RECT area = {x, y, x + width, y + height};
    // The fill uses the context's background colour, so the caller's colour is put back
    // afterwards.
    const COLORREF previous = SetBkColor(dc, GetSysColor(colorIndex));
    ExtTextOutA(dc, 0, 0, ETO_OPAQUE, &area, nullptr, 0, nullptr);
    SetBkColor(dc, previous);
}

void SkinPainter::Pixel(HDC dc, int x, int y, int colorIndex) { SetPixelV(dc, x, y, GetSysColor(colorIndex)); }

void SkinPainter::Frame(HDC dc, const RECT& rect, int a, int b)
{
    const int x = rect.left;
    const int y = rect.top;
    const int w = rect.right - rect.left;
    const int h = rect.bottom - rect.top;
    if (w <= 0 || h <= 0) return;
    // Top and left stop one pixel short, so the top right and bottom left corners belong to colour
    // b.
    Fill(dc, x, y, w - 1, 1, a);
    Fill(dc, x, y, 1, h - 1, a);
    Fill(dc, x + w - 1, y, 1, h, b);
    Fill(dc, x, y + h - 1, w, 1, b);
}

void SkinPainter::DoubleFrame(HDC dc, const RECT& rect, int a, int b, int c, int d)
{
    Frame(dc, rect, a, b);
    RECT inner = rect;
    // For a rectangle up to 2 pixels wide or high the inner one is empty and Frame draws nothing.
    InflateRect(&inner, -1, -1);
    Frame(dc, inner, c, d);
}

void SkinPainter::ArrowBox(HDC dc, const RECT& rect)
{
    DoubleFrame(dc, rect, COLOR_BTNSHADOW, COLOR_BTNSHADOW, COLOR_BTNFACE, COLOR_BTNFACE);
}

void SkinPainter::PlainFrame(HDC dc, const RECT& rect, HWND window)
{
    DoubleFrame(dc, rect, COLOR_3DDKSHADOW, COLOR_3DDKSHADOW, COLOR_BTNHIGHLIGHT, COLOR_BTNHIGHLIGHT);
    WindowScrollBars(dc, rect, window);
}

void SkinPainter::ComboFrame(HDC dc, const RECT& rect, HWND window)
{
    PlainFrame(dc, rect, window);
    RECT button = rect;
    InflateRect(&button, -2, -2);
    button.left = button.right - GetSystemMetrics(SM_CXHSCROLL);
    const int outer = IsWindowEnabled(window) ? COLOR_BTNSHADOW : COLOR_BTNFACE;
    DoubleFrame(dc, button, outer, outer, COLOR_BTNFACE, COLOR_BTNFACE);
}

void SkinPainter::WindowScrollBars(HDC dc, const RECT& rect, HWND window)
{
    const LONG style = GetWindowLongA(window, GWL_STYLE);
    const bool horizontal = (style & WS_HSCROLL) != 0;
    const bool vertical = (style & WS_VSCROLL) != 0;
    const int e = GetSystemMetrics(SM_CXEDGE);
    const int s = GetSystemMetrics(SM_CXHSCROLL);
    if (horizontal) {
        // With both bars shown, each stops before the other and the corner stays free: in a 100 by
        // 80 rectangle with edge 2 and bar 17, this one spans 2..81 by 61..78 and the vertical one
        // 81..98 by 2..61.
        const RECT bar = {rect.left + e, rect.bottom - s - e, vertical ? rect.right - s - e : rect.right - e,
                          rect.bottom - e};
        ScrollBar(dc, bar, false, window, SB_HORZ);
    }
    if (vertical) {
        const RECT bar = {rect.right - s - e, rect.top + e, rect.right - e,
                          horizontal ? rect.bottom - s - e : rect.bottom - e};
        ScrollBar(dc, bar, true, window, SB_VERT);
    }
}

void SkinPainter::ScrollBar(HDC dc, const RECT& bar, bool vertical, HWND window, int which)
{
    const int length = vertical ? bar.bottom - bar.top : bar.right - bar.left;
    if (length <= 0) return;
    int arrow = GetSystemMetrics(SM_CXHSCROLL);
    // A bar too short for two full arrows gives each of them half its length.
    if (arrow > length / 2) arrow = length / 2;
    auto along = [&](int start, int size) {
        return vertical ? RECT{bar.left, bar.top + start, bar.right, bar.top + start + size}
                        : RECT{bar.left + start, bar.top, bar.left + start + size, bar.bottom};
    };
    ArrowBox(dc, along(0, arrow));
    ArrowBox(dc, along(length - arrow, arrow));

    if (which == SB_CTL && !IsWindowEnabled(window)) return;
    SCROLLINFO info = {};
    info.cbSize = sizeof(info);
    info.fMask = SIF_ALL;
    if (!GetScrollInfo(window, which, &info)) return;
    const Thumb thumb = ComputeThumb(length, arrow, info, which == SB_CTL, MinimumThumb(),
                                     GetSystemMetrics(SM_CXHTHUMB));
    if (thumb.shown && thumb.length > 0) ArrowBox(dc, along(thumb.start, thumb.length));
}

SkinPainter::Thumb SkinPainter::ComputeThumb(int barLength, int arrow, const SCROLLINFO& info, bool control,
                                             int minimumThumb, int pageZeroThumb)
{
    Thumb thumb = {false, 0, 0};
    // Counted in 64 bits, since a full int range holds 2^32 positions. An nMax one below nMin
    // means an empty range.
    long long count = static_cast<long long>(info.nMax) - info.nMin + 1;
    if (count == 0) return thumb;
    if (count > INT_MAX) count = INT_MAX;
    const long long page = info.nPage;
    const int track = barLength - 2 * arrow;
    // Bar 200, arrow 17, range 0..99 and page 10 give track 166 and length 17; position 90 then
    // gives offset 149, so the thumb ends at 183, where the far arrow begins.
    int length = page == 0 ? pageZeroThumb : ScaledBy(page, track, count);
    if (page != 0 && length < minimumThumb) length = minimumThumb;
    if (length >= track) {
        if (!control) return thumb;
        length = track;
    }
    int offset = 0;
    // Here count - page would be a zero divisor. The thumb was cut to the track, so it starts
    // right after the arrow and loses one pixel; ScrollBar skips a length below 1.
    if (page == count) {
        --length;
    } else {
        offset = ScaledBy(static_cast<long long>(info.nPos) - info.nMin, track - length, count - page);
    }
    thumb.shown = true;
    thumb.start = arrow + offset;
    thumb.length = length;
    return thumb;
}

int SkinPainter::MinimumThumb()
{
    // GetVersion sets its top bit on the Windows 95 family.
    const bool windows95Family = (GetVersion() & 0x80000000u) != 0;
    return windows95Family ? GetSystemMetrics(SM_CXHSCROLL) / 2 : 8;
}

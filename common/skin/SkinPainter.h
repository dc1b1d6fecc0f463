#pragma once
#include <windows.h>

// The drawing of the skinning hook's flat frames. Every colour is a system
// colour, read when it is drawn; nothing here creates a GDI object (lines and
// boxes are opaque empty text outputs, diagonal lines single pixels).
class SkinPainter {
public:
    // Where a scroll bar's thumb goes, from the start of the bar.
    struct Thumb {
        bool shown;
        int start;
        int length;
    };

    static void Fill(HDC dc, int x, int y, int width, int height, int colorIndex);
    static void Pixel(HDC dc, int x, int y, int colorIndex);
    // Top and left edge in a, right and bottom edge in b.
    static void Frame(HDC dc, const RECT& rect, int a, int b);
    // Frame (a, b) on the rectangle and (c, d) one pixel further in.
    static void DoubleFrame(HDC dc, const RECT& rect, int a, int b, int c, int d);
    // Arrow buttons and thumbs of scroll bars, halves of up-down controls.
    static void ArrowBox(HDC dc, const RECT& rect);

    // The flat frame of a control, with the window's own scroll bars.
    static void PlainFrame(HDC dc, const RECT& rect, HWND window);
    // The plain frame with a flat drop-down button at the right.
    static void ComboFrame(HDC dc, const RECT& rect, HWND window);
    // A scroll bar in the rectangle: which is SB_CTL for a scroll bar control,
    // else SB_HORZ or SB_VERT of the window.
    static void ScrollBar(HDC dc, const RECT& bar, bool vertical, HWND window, int which);

    // The thumb of a bar of the given length and arrow size for the scroll
    // information; a window's bar shows none when the thumb would fill the track.
    static Thumb ComputeThumb(int barLength, int arrow, const SCROLLINFO& info, bool control,
                              int minimumThumb, int pageZeroThumb);
    // 8 pixels on Windows NT, half a scroll arrow on Windows 95-type systems.
    static int MinimumThumb();

private:
    static void WindowScrollBars(HDC dc, const RECT& rect, HWND window);
};

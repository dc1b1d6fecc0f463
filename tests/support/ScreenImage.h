#pragma once
#include <windows.h>
#include <vector>

// A copy of a rectangle of the screen, read from the screen's device context,
// with its pixels addressed in screen coordinates.
class ScreenImage {
public:
    explicit ScreenImage(const RECT& area);
    ScreenImage(ScreenImage&&) = default;
    ScreenImage& operator=(ScreenImage&&) = default;

    COLORREF At(int x, int y) const;
    COLORREF At(POINT point) const { return At(point.x, point.y); }
    // How many pixels of the rectangle (screen coordinates) have the colour.
    int Count(const RECT& rect, COLORREF color) const;
    bool SameAs(const ScreenImage& other) const;
    // The bounding box of the pixels in the rectangle that differ from the
    // background colour; empty when there are none.
    RECT InkBounds(const RECT& rect, COLORREF background) const;
    // How many separate bands of rows in the rectangle hold ink.
    int InkRowBands(const RECT& rect, COLORREF background) const;

    // One pixel straight from the screen.
    static COLORREF Pixel(int x, int y);
    // Waits until the rectangle stops changing: what a window drew reaches the
    // screen a moment after its painting ended. False when it still changes
    // after the timeout.
    static bool WaitUntilStill(const RECT& area, DWORD timeout = 10000);

private:
    RECT area_;
    std::vector<COLORREF> pixels_;
};

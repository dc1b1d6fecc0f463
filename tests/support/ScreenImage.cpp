/*
 * Copies a screen rectangle through a 32-bit DIB section into a vector of COLORREFs, row by row
 * from the top. At maps screen coordinates into that vector, and Count, InkBounds and InkRowBands
 * scan through At. WaitUntilStill compares successive captures, while Pixel bypasses the copy.
 */
#include "ScreenImage.h"

ScreenImage::ScreenImage(const RECT& area) : area_(area)
{
    const int width = area.right - area.left;
    const int height = area.bottom - area.top;
    // An empty or inverted area leaves pixels_ empty; At then answers CLR_INVALID everywhere,
    // because no point lies inside.
    if (width <= 0 || height <= 0) return;
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;  // top row first
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP section = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(memory, section);
    BitBlt(memory, 0, 0, width, height, screen, area.left, area.top, SRCCOPY);
    // GDI may batch the blit, so it is flushed before the bits are read directly.
    GdiFlush();
    pixels_.resize(static_cast<size_t>(width) * height);
    const DWORD* source = static_cast<const DWORD*>(bits);
    for (size_t i = 0; i < pixels_.size(); ++i) {
        // The DIB holds 0x00RRGGBB but a COLORREF is 0x00BBGGRR: 0x00FF8000 becomes RGB(255, 128,
        // 0), stored as 0x000080FF.
        const DWORD bgr = source[i];
        pixels_[i] = RGB((bgr >> 16) & 0xFF, (bgr >> 8) & 0xFF, bgr & 0xFF);
    }
    SelectObject(memory, old);
    DeleteObject(section);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
}

COLORREF ScreenImage::At(int x, int y) const
{
    if (x < area_.left || x >= area_.right || y < area_.top || y >= area_.bottom) return CLR_INVALID;
    // With area_ {10, 20, 110, 70}, point (12, 21) gives index 1 * 100 + 2 = 102.
    return pixels_[static_cast<size_t>(y - area_.top) * (area_.right - area_.left) + (x - area_.left)];
}

int ScreenImage::Count(const RECT& rect, COLORREF color) const
{
    int count = 0;
    for (int y = rect.top; y < rect.bottom; ++y) {
        for (int x = rect.left; x < rect.right; ++x) count += At(x, y) == color;
    }
    return count;
}

bool ScreenImage::SameAs(const ScreenImage& other) const
{
    return EqualRect(&area_, &other.area_) && pixels_ == other.pixels_;
}

RECT ScreenImage::InkBounds(const RECT& rect, COLORREF background) const
{
    // Starts inside out, so the first ink pixel sets all four edges; a lone one at (5, 7) gives
    // {5, 7, 6, 8}. Points outside the captured area read as CLR_INVALID and so count as ink.
    RECT bounds = {rect.right, rect.bottom, rect.left, rect.top};
    for (int y = rect.top; y < rect.bottom; ++y) {
        for (int x = rect.left; x < rect.right; ++x) {
            if (At(x, y) == background) continue;
            bounds.left = x < bounds.left ? x : bounds.left;
            bounds.top = y < bounds.top ? y : bounds.top;
            bounds.right = x + 1 > bounds.right ? x + 1 : bounds.right;
            bounds.bottom = y + 1 > bounds.bottom ? y + 1 : bounds.bottom;
        }
    }
    if (bounds.left >= bounds.right) SetRectEmpty(&bounds);
    return bounds;
}

int ScreenImage::InkRowBands(const RECT& rect, COLORREF background) const
{
    int bands = 0;
    bool previousHadInk = false;
    for (int y = rect.top; y < rect.bottom; ++y) {
        bool ink = false;
        for (int x = rect.left; x < rect.right && !ink; ++x) ink = At(x, y) != background;
        // Only a step from blank to ink counts: rows ink, ink, blank, ink make 2 bands.
        if (ink && !previousHadInk) ++bands;
        previousHadInk = ink;
    }
    return bands;
}

COLORREF ScreenImage::Pixel(int x, int y)
{
    HDC screen = GetDC(nullptr);
    COLORREF color = GetPixel(screen, x, y);
    ReleaseDC(nullptr, screen);
    return color;
}

bool ScreenImage::WaitUntilStill(const RECT& area, DWORD timeout)
{
    const DWORD start = GetTickCount();
    ScreenImage previous(area);
    for (;;) {
        Sleep(80);
        ScreenImage current(area);
        if (current.SameAs(previous)) return true;
        // The unsigned difference stays right when the tick count wraps around.
        if (GetTickCount() - start > timeout) return false;
        previous = std::move(current);
    }
}

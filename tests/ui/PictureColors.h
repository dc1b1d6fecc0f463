#pragma once
#include <windows.h>

// The colours of the gallery's pictures (res/make-res.sh), by pixel counted from
// the picture's top-left corner.
namespace PictureColors {
const int kTrueColorSize = 32;
const int kPaletteSize = 16;
inline COLORREF TrueColor(int x, int y) { return RGB(8 * x, 8 * y, 128); }
inline COLORREF Palette(int x, int y) { return RGB(16 * x, 16 * y, 64); }

// The tiled true-colour picture under a client point; rows start at top.
inline COLORREF TiledAt(int clientX, int clientY, int top)
{
    return TrueColor(clientX % kTrueColorSize, (clientY - top) % kTrueColorSize);
}
}  // namespace PictureColors

// The grey icon of a disabled button, built from the icon's pixels.
#include <gtest/gtest.h>
#include <vector>
#include "CIconButton.h"
#include "resource.h"

namespace {

// The pixels of a bitmap as 32-bit values, top row first.
std::vector<DWORD> Pixels(HBITMAP bitmap, int* width = nullptr)
{
    BITMAP description = {};
    GetObjectA(bitmap, sizeof(description), &description);
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = description.bmWidth;
    info.bmiHeader.biHeight = -description.bmHeight;  // top row first
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    std::vector<DWORD> pixels(static_cast<size_t>(description.bmWidth) * description.bmHeight);
    HDC dc = GetDC(nullptr);
    GetDIBits(dc, bitmap, 0, description.bmHeight, pixels.data(), &info, DIB_RGB_COLORS);
    ReleaseDC(nullptr, dc);
    if (width) *width = description.bmWidth;
    // The top byte carries no colour in this format and may differ between bitmaps, so it is
    // cleared before pixels are compared.
    for (DWORD& pixel : pixels) pixel &= 0xFFFFFF;
    return pixels;
}

struct IconPlanes {
    std::vector<DWORD> color;
    std::vector<DWORD> mask;
    int width = 0;
    POINT hotspot = {};
};

// GetIconInfo creates new bitmaps for colour and mask, which the caller has to delete; both are
// freed here once their pixels are copied. If it fails, the planes come back empty with width 0.
IconPlanes Planes(HICON icon)
{
    IconPlanes planes;
    ICONINFO info = {};
    if (!GetIconInfo(icon, &info)) return planes;
    planes.color = Pixels(info.hbmColor, &planes.width);
    planes.mask = Pixels(info.hbmMask);
    planes.hotspot = POINT{static_cast<LONG>(info.xHotspot), static_cast<LONG>(info.yHotspot)};
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    return planes;
}

}  // namespace

TEST(GrayIcon, EachPixelBecomesItsTruncatedLuminanceAndTheMaskStays)
{
    HICON icon = static_cast<HICON>(
        LoadImageA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDI_STRIPES), IMAGE_ICON, 0, 0, 0));
    ASSERT_NE(nullptr, icon);
    HICON gray = CIconButton::CreateGrayIcon(icon);
    ASSERT_NE(nullptr, gray);
    const IconPlanes original = Planes(icon);
    const IconPlanes result = Planes(gray);
    // The loop below indexes rows by a fixed 32, so the width is checked before the pixels are
    // read.
    ASSERT_EQ(32, original.width);
    ASSERT_EQ(original.color.size(), result.color.size());
    EXPECT_EQ(original.mask, result.mask);
    EXPECT_EQ(original.hotspot.x, result.hotspot.x);
    EXPECT_EQ(original.hotspot.y, result.hotspot.y);

    // The stripes of res/stripes.ico, 4 pixels each, and their grey level.
    struct Stripe {
        COLORREF color;
        int level;
    };
    // The level is 0.299 R + 0.587 G + 0.114 B with the fraction cut off: (100, 150, 200) gives
    // 29.9 + 88.05 + 22.8 = 140.75, so 140 and not 141.
    const Stripe stripes[8] = {
        {RGB(255, 0, 0), 76},     {RGB(0, 255, 0), 149},     {RGB(0, 0, 255), 29},   {RGB(255, 255, 255), 255},
        {RGB(0, 0, 0), 0},        {RGB(100, 150, 200), 140}, {RGB(255, 200, 0), 193}, {RGB(10, 20, 30), 18},
    };
    // Samples rows 4, 9, 14, 19, 24 and 29 over the full width. Column 22 falls in stripe 22 / 4 =
    // 5, so its pixel must be 0x8C8C8C, which is 140 in each channel.
    for (int y = 4; y < 32; y += 5) {
        for (int x = 0; x < 32; ++x) {
            const int level = stripes[x / 4].level;
            // All three channels are equal, so the different byte order of COLORREF and bitmap
            // pixels does not matter here.
            const DWORD expected = (level << 16) | (level << 8) | level;
            ASSERT_EQ(expected, result.color[y * 32 + x]) << x << "," << y;
        }
    }
    DestroyIcon(gray);
    DestroyIcon(icon);
}

// A null icon must be answered with null, not with an empty icon the caller would have to destroy.
TEST(GrayIcon, NoIconGivesNoGreyIcon) { EXPECT_EQ(nullptr, CIconButton::CreateGrayIcon(nullptr)); }

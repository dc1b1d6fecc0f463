/*
 * Keeps a picture as a header block, which also carries the colour table, and a separate block of
 * pixel rows. LoadResource first tries CopyTrueColourResource, which copies a plain 24-bit
 * resource straight from memory; otherwise it loads a DIB section and calls CreateFromBitmap,
 * where GetDIBits fills both blocks and BuildPalette then derives a palette from the colour table.
 * StretchDraw hands both blocks to StretchDIBits, and Draw does the same at the picture's own
 * size. An object without a header counts as empty: its sizes are 0 and drawing fails.
 */
#include "CDibImage.h"
#include <cstring>
#include <new>
#include "CDC.h"
#include "CWinApp.h"

namespace {

int ColorTableEntries(int bitsPerPixel)
{
    switch (bitsPerPixel) {
    case 1:
        return 2;
    case 4:
        return 16;
    case 8:
        return 256;
    // Deeper pixels hold their colour themselves, so they need no table.
    default:
        return 0;
    }
}

// Bytes of one pixel row, padded to a multiple of 4 bytes.
DWORD RowBytes(int width, int bitsPerPixel) { return ((width * bitsPerPixel + 31) / 32) * 4; }

// The desktop window's context for the time of a load.
class DesktopDC {
public:
    DesktopDC() : hwnd_(GetDesktopWindow()), dc_(GetDC(hwnd_)) {}
    ~DesktopDC() { if (dc_) ReleaseDC(hwnd_, dc_); }
    DesktopDC(const DesktopDC&) = delete;
    DesktopDC& operator=(const DesktopDC&) = delete;
    HDC Get() const { return dc_; }

private:
    HWND hwnd_;
    HDC dc_;
};

}  // namespace

CDibImage::CDibImage() {}

CDibImage::~CDibImage() {}

void CDibImage::Clear()
{
    bits_.reset();
    header_.reset();
    palette_.reset();
}

int CDibImage::GetWidth() const { return header_ ? Info()->bmiHeader.biWidth : 0; }
int CDibImage::GetHeight() const { return header_ ? Info()->bmiHeader.biHeight : 0; }
int CDibImage::GetBitCount() const { return header_ ? Info()->bmiHeader.biBitCount : 0; }

BOOL CDibImage::LoadResource(const char* name)
{
    if (CopyTrueColourResource(name)) return TRUE;
    HBITMAP bitmap = static_cast<HBITMAP>(
        LoadImageA(CWinApp::GetResourceHandle(), name, IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
    if (!bitmap) return FALSE;
    BOOL loaded;
    {
        DesktopDC desktop;
        loaded = CreateFromBitmap(desktop.Get(), bitmap);
    }
    DeleteObject(bitmap);
    return loaded;
}

BOOL CDibImage::CopyTrueColourResource(const char* name)
{
    HINSTANCE module = CWinApp::GetResourceHandle();
    HRSRC found = FindResourceA(module, name, MAKEINTRESOURCEA(2));  // RT_BITMAP
    HGLOBAL loaded = found ? ::LoadResource(module, found) : nullptr;
    const BYTE* data = loaded ? static_cast<const BYTE*>(LockResource(loaded)) : nullptr;
    const DWORD size = found ? SizeofResource(module, found) : 0;
    if (!data || size < sizeof(BITMAPINFOHEADER)) return FALSE;
    BITMAPINFOHEADER stored;
    memcpy(&stored, data, sizeof(stored));
    // Only the plain kind: every other goes through a bitmap and GetDIBits.
    const LONG kMaxSide = 0x7FFF;
    // The side limit also keeps the size arithmetic in range: 32767 pixels of 24 bits make rows of
    // 98304 bytes, and 32767 such rows come to about 3.2 thousand million bytes, which still fits
    // in 32 bits.
    if (stored.biSize != sizeof(BITMAPINFOHEADER) || stored.biPlanes != 1 || stored.biBitCount != 24 ||
        stored.biCompression != BI_RGB || stored.biClrUsed != 0 || stored.biWidth <= 0 || stored.biHeight <= 0 ||
        stored.biWidth > kMaxSide || stored.biHeight > kMaxSide) {
        return FALSE;
    }
    // A width of 5 gives 120 bits, so 16 bytes a row for 15 bytes of colour.
    const size_t pixelBytes = static_cast<size_t>(RowBytes(stored.biWidth, 24)) * stored.biHeight;
    // The subtraction cannot wrap, because a resource smaller than the header was turned away
    // above.
    if (pixelBytes > size - sizeof(BITMAPINFOHEADER)) return FALSE;
    // Both blocks are filled as locals and moved into the members at the end, so a failed
    // allocation leaves the earlier picture whole.
    std::unique_ptr<BYTE[]> bits(new (std::nothrow) BYTE[pixelBytes]);
    std::unique_ptr<BYTE[]> header(new (std::nothrow) BYTE[sizeof(BITMAPINFOHEADER)]);
    if (!bits || !header) return FALSE;
    memcpy(bits.get(), data + sizeof(BITMAPINFOHEADER), pixelBytes);
    // The header GetDIBits would have been given.
    BITMAPINFOHEADER& info = *reinterpret_cast<BITMAPINFOHEADER*>(header.get());
    info = BITMAPINFOHEADER();
    info.biSize = sizeof(BITMAPINFOHEADER);
    info.biWidth = stored.biWidth;
    info.biHeight = stored.biHeight;
    info.biPlanes = 1;
    info.biBitCount = 24;
    info.biCompression = BI_RGB;
    info.biSizeImage = static_cast<DWORD>(pixelBytes);
    bits_ = std::move(bits);
    header_ = std::move(header);
    // A palette left from an earlier picture would otherwise be selected by StretchDraw.
    palette_.reset();
    return TRUE;
}

BOOL CDibImage::CreateFromBitmap(HDC dc, HBITMAP bitmap)
{
    BITMAP description = {};
    if (!dc || !bitmap || !GetObjectA(bitmap, sizeof(description), &description)) return FALSE;
    bits_.reset();

    const int ownDepth = description.bmBitsPixel * description.bmPlanes;
    // A 4-bit bitmap stays at 4 bits with 16 table entries; 16 and 32 bits both become 24 without
    // a table.
    const int copyDepth = ownDepth <= 8 ? ownDepth : 24;
    const int width = description.bmWidth;
    const int height = description.bmHeight;
    // Up to 8 bits the buffer is sized as for 8 bits per pixel, so shallower rows fit with room to
    // spare: 10 pixels of 4 bits fill 8 bytes of the 12 reserved.
    const DWORD rowBytes = RowBytes(width, ownDepth <= 8 ? 8 : 24);
    bits_.reset(new (std::nothrow) BYTE[static_cast<size_t>(rowBytes) * height]);

    const int entries = ColorTableEntries(ownDepth);
    header_.reset(new (std::nothrow) BYTE[sizeof(BITMAPINFOHEADER) + entries * sizeof(RGBQUAD)]);
    if (!bits_ || !header_) {
        Clear();
        return FALSE;
    }
    BITMAPINFOHEADER& info = reinterpret_cast<BITMAPINFO*>(header_.get())->bmiHeader;
    info = BITMAPINFOHEADER();
    info.biSize = sizeof(BITMAPINFOHEADER);
    info.biWidth = width;
    info.biHeight = height;
    info.biPlanes = description.bmPlanes;
    info.biBitCount = static_cast<WORD>(copyDepth);
    info.biCompression = BI_RGB;
    info.biSizeImage = RowBytes(width, ownDepth) * height;

    int copied = GetDIBits(dc, bitmap, 0, height, bits_.get(), reinterpret_cast<BITMAPINFO*>(header_.get()),
                           DIB_RGB_COLORS);
    // GetDIBits returns the number of rows copied; a partial picture is dropped whole.
    if (copied < height) {
        Clear();
        return FALSE;
    }
    // Has to follow GetDIBits, which writes the colour table that the palette is built from.
    BuildPalette();
    return TRUE;
}

int CDibImage::PaletteColors(const BITMAPINFOHEADER& header)
{
    const int entries = ColorTableEntries(header.biBitCount);
    // The colour table was given exactly that many entries; more are never read.
    if (header.biClrUsed != 0 && header.biClrUsed < static_cast<DWORD>(entries))
        return static_cast<int>(header.biClrUsed);
    return entries;
}

void CDibImage::BuildPalette()
{
    palette_.reset();
    const int colors = PaletteColors(Info()->bmiHeader);
    if (colors == 0) return;

    // LOGPALETTE already includes one entry, so the block holds one more than is filled.
    std::unique_ptr<BYTE[]> block(
        new (std::nothrow) BYTE[sizeof(LOGPALETTE) + colors * sizeof(PALETTEENTRY)]);
    if (!block) return;
    LOGPALETTE* logical = reinterpret_cast<LOGPALETTE*>(block.get());
    logical->palVersion = 0x300;
    logical->palNumEntries = static_cast<WORD>(colors);
    const RGBQUAD* table = Info()->bmiColors;
    for (int i = 0; i < colors; ++i) {
        logical->palPalEntry[i].peRed = table[i].rgbRed;
        logical->palPalEntry[i].peGreen = table[i].rgbGreen;
        logical->palPalEntry[i].peBlue = table[i].rgbBlue;
        logical->palPalEntry[i].peFlags = 0;
    }
    std::unique_ptr<CPalette> palette(new (std::nothrow) CPalette);
    // Without a palette the picture remains usable: CreateFromBitmap still succeeds, and
    // StretchDraw skips the palette steps.
    if (palette && palette->CreatePalette(logical)) palette_ = std::move(palette);
}

BOOL CDibImage::StretchDraw(HDC target, int x, int y, int width, int height) const
{
    CDC dc(target);
    if (palette_) {
        dc.SelectPalette(*palette_, FALSE);
        RealizePalette(dc);
        SetStretchBltMode(dc, COLORONCOLOR);
    }
    // Info() is null for an empty picture, so this must come before the header is read.
    if (!header_) return FALSE;
    const BITMAPINFOHEADER& info = Info()->bmiHeader;
    return StretchDIBits(dc, x, y, width, height, 0, 0, info.biWidth, info.biHeight, bits_.get(), Info(),
                         DIB_RGB_COLORS, SRCCOPY) != 0;
}

BOOL CDibImage::Draw(HDC dc, int x, int y) const { return StretchDraw(dc, x, y, GetWidth(), GetHeight()); }

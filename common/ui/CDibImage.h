#pragma once
#include <windows.h>
#include <memory>
#include "CPalette.h"

// A picture held as a device-independent bitmap (header with colour table, and
// the pixel rows bottom row first), with a logical palette for pictures of 256
// colours or fewer, so it shows its own colours on palette displays as well.
class CDibImage {
public:
    CDibImage();
    virtual ~CDibImage();
    CDibImage(const CDibImage&) = delete;
    CDibImage& operator=(const CDibImage&) = delete;

    virtual BOOL StretchDraw(HDC dc, int x, int y, int width, int height) const;
    virtual BOOL Draw(HDC dc, int x, int y) const;

    // Loads a bitmap resource of the program; an earlier picture stays when
    // the resource cannot be loaded.
    BOOL LoadResource(const char* name);
    BOOL LoadResource(UINT id) { return LoadResource(MAKEINTRESOURCEA(id)); }
    // Copies the pixels of a device-dependent or DIB-section bitmap.
    BOOL CreateFromBitmap(HDC dc, HBITMAP bitmap);

    int GetWidth() const;
    int GetHeight() const;
    int GetBitCount() const;
    BOOL HoldsImage() const { return bits_ != nullptr; }
    // The palette of a picture of 8 bits per pixel or fewer, else nullptr.
    const CPalette* GetPalette() const { return palette_.get(); }

    // Colours of the palette of a picture with this header: biClrUsed, else
    // 2 to the power of the depth, never more than its colour table holds
    // (2, 16 or 256 entries for 1, 4 or 8 bits per pixel, none for any other
    // depth); 0 means no palette.
    static int PaletteColors(const BITMAPINFOHEADER& header);

private:
    const BITMAPINFO* Info() const { return reinterpret_cast<const BITMAPINFO*>(header_.get()); }
    // A 24-bit uncompressed resource copied as it is stored, which is what the
    // road through a bitmap gives, without a bitmap, a screen context or GetDIBits.
    BOOL CopyTrueColourResource(const char* name);
    void Clear();
    void BuildPalette();

    std::unique_ptr<BYTE[]> header_;
    std::unique_ptr<BYTE[]> bits_;
    std::unique_ptr<CPalette> palette_;
};

#pragma once
#include <windows.h>
#include "FrameworkApi.h"

class CGdiObject;

// A device context. It remembers the object of each kind (pen, brush, font,
// bitmap, palette) that its first selection replaced and puts them back when
// it is destroyed, so every object it selected can be deleted afterwards.
// Wrapping a context that someone else owns (the one of WM_DRAWITEM) leaves it
// open; a memory context made by CreateCompatibleDC is deleted.
class FW_API CDC {
public:
    CDC();
    explicit CDC(HDC dc);
    virtual ~CDC();
    CDC(const CDC&) = delete;
    CDC& operator=(const CDC&) = delete;

    HDC m_hDC;
    operator HDC() const { return m_hDC; }

    BOOL CreateCompatibleDC(HDC other);
    HGDIOBJ SelectObject(HGDIOBJ object);
    HGDIOBJ SelectObject(const CGdiObject& object);
    HPALETTE SelectPalette(HPALETTE palette, BOOL forceBackground);
    // Selects back what this object replaced.
    void RestoreSelections();

private:
    // Puts the selections back and deletes an owned memory context.
    void Release();

    enum Kind { Pen, Brush, Font, Bitmap, Palette, KindCount };
    HGDIOBJ original_[KindCount];
    bool ownsMemoryDC_;
};

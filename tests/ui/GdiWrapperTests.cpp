// The GDI wrappers: what a context selected goes back, what a wrapper owns is freed.
#include <gtest/gtest.h>
#include "CBitmap.h"
#include "CBrush.h"
#include "CDC.h"
#include "CFont.h"
#include "CPalette.h"
#include "CPen.h"

TEST(GdiWrappers, ContextPutsBackWhatItReplacedAndObjectsAreFreed)
{
    HDC raw = CreateCompatibleDC(nullptr);
    const HGDIOBJ pen = GetCurrentObject(raw, OBJ_PEN);
    const HGDIOBJ brush = GetCurrentObject(raw, OBJ_BRUSH);
    const HGDIOBJ font = GetCurrentObject(raw, OBJ_FONT);
    const HGDIOBJ bitmap = GetCurrentObject(raw, OBJ_BITMAP);
    HGDIOBJ made[4] = {};
    {
        CPen newPen;
        CBrush newBrush;
        CFont newFont;
        CBitmap newBitmap;
        ASSERT_TRUE(newPen.CreatePen(PS_SOLID, 1, RGB(1, 2, 3)));
        ASSERT_TRUE(newBrush.CreateSolidBrush(RGB(4, 5, 6)));
        ASSERT_TRUE(newFont.CreateSwissFont("Arial", 14, FW_BOLD, FALSE, FALSE));
        ASSERT_TRUE(newBitmap.CreateBitmap(4, 4, 1, 1, nullptr));
        // The handles are copied while the wrappers still own them, because the checks after the
        // block need them once the wrappers are gone.
        made[0] = newPen.m_hObject;
        made[1] = newBrush.m_hObject;
        made[2] = newFont.m_hObject;
        made[3] = newBitmap.m_hObject;
        // Declared after the four objects, so it is destroyed first. It has to put the originals
        // back before the wrappers delete their objects, since GDI does not properly free an
        // object that is still selected.
        CDC dc(raw);
        dc.SelectObject(newPen);
        dc.SelectObject(newBrush);
        dc.SelectObject(newFont);
        dc.SelectObject(newBitmap);
        // A second selection of the same kind still puts back the first original.
        dc.SelectObject(GetStockObject(BLACK_PEN));
        // Selecting another pen must leave the other kinds alone, so the brush is still the new
        // one.
        EXPECT_EQ(newBrush.m_hObject, GetCurrentObject(raw, OBJ_BRUSH));
    }
    EXPECT_EQ(pen, GetCurrentObject(raw, OBJ_PEN));
    EXPECT_EQ(brush, GetCurrentObject(raw, OBJ_BRUSH));
    EXPECT_EQ(font, GetCurrentObject(raw, OBJ_FONT));
    EXPECT_EQ(bitmap, GetCurrentObject(raw, OBJ_BITMAP));
    // GetObjectType answers 0 for a handle that no longer names an object, which is how the tests
    // here recognise a freed one.
    for (HGDIOBJ object : made) EXPECT_EQ(0u, GetObjectType(object));
    // A wrapped context belongs to its owner and stays usable.
    EXPECT_EQ(static_cast<DWORD>(OBJ_MEMDC), GetObjectType(raw));
    DeleteDC(raw);
}

TEST(GdiWrappers, MemoryContextIsDeletedAndAttachReplacesTheOwnedObject)
{
    HDC memory = nullptr;
    {
        CDC dc;
        ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
        memory = dc;
        EXPECT_EQ(static_cast<DWORD>(OBJ_MEMDC), GetObjectType(memory));
    }
    EXPECT_EQ(0u, GetObjectType(memory));

    CBrush brush;
    ASSERT_TRUE(brush.CreateSolidBrush(RGB(1, 1, 1)));
    HGDIOBJ first = brush.m_hObject;
    // Creating again on a wrapper that already owns a brush must free the first one, or its handle
    // would leak.
    ASSERT_TRUE(brush.CreateSolidBrush(RGB(2, 2, 2)));
    EXPECT_EQ(0u, GetObjectType(first));
    // Detach hands the brush over without deleting it, so from here the test owns it and deletes
    // it itself.
    HGDIOBJ kept = brush.Detach();
    EXPECT_EQ(nullptr, brush.m_hObject);
    EXPECT_EQ(static_cast<DWORD>(OBJ_BRUSH), GetObjectType(kept));
    DeleteObject(kept);
}

TEST(GdiWrappers, PaletteCountsItsEntries)
{
    // LOGPALETTE declares room for one entry only, so this struct repeats its layout with space
    // for three.
    struct {
        WORD version;
        WORD count;
        PALETTEENTRY entries[3];
    } logical = {0x300, 3, {{1, 2, 3, 0}, {4, 5, 6, 0}, {7, 8, 9, 0}}};
    CPalette palette;
    ASSERT_TRUE(palette.CreatePalette(reinterpret_cast<LOGPALETTE*>(&logical)));
    EXPECT_EQ(3, palette.GetEntryCount());
    PALETTEENTRY entry = {};
    // Starts at index 2 and asks for one entry, so it reads the last one, {7, 8, 9}.
    EXPECT_EQ(1u, palette.GetPaletteEntries(2, 1, &entry));
    EXPECT_EQ(7, entry.peRed);
    EXPECT_EQ(9, entry.peBlue);
}

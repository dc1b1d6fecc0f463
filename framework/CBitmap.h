/*
 * Owning wrapper for a GDI bitmap; the handle it converts to still belongs to the object.
 */
#pragma once
#include "CGdiObject.h"

class FW_API CBitmap : public CGdiObject {
public:
    BOOL CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits);
    BOOL CreateCompatibleBitmap(HDC dc, int width, int height);
    operator HBITMAP() const { return static_cast<HBITMAP>(m_hObject); }
};

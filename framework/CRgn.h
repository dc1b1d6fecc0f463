/*
 * Owning region wrapper; Detach a region given to SetWindowRgn, because the system owns it then.
 */
#pragma once
#include "CGdiObject.h"

class FW_API CRgn : public CGdiObject {
public:
    BOOL CreateRectRgnIndirect(const RECT& rect);
    BOOL CreateRoundRectRgn(int left, int top, int right, int bottom, int ellipseWidth, int ellipseHeight);
    operator HRGN() const { return static_cast<HRGN>(m_hObject); }
};

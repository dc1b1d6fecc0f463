/*
 * Owning pen wrapper; converting to HPEN does not give up ownership.
 */
#pragma once
#include "CGdiObject.h"

class FW_API CPen : public CGdiObject {
public:
    BOOL CreatePen(int style, int width, COLORREF color);
    operator HPEN() const { return static_cast<HPEN>(m_hObject); }
};

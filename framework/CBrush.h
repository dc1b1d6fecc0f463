/*
 * Owning brush wrapper; its base class deletes the handle on destruction.
 */
#pragma once
#include "CGdiObject.h"

class FW_API CBrush : public CGdiObject {
public:
    BOOL CreateSolidBrush(COLORREF color);
    operator HBRUSH() const { return static_cast<HBRUSH>(m_hObject); }
};

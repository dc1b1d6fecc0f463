/*
 * Owning wrapper for a logical palette that also reads its entry count and colours.
 */
#pragma once
#include "CGdiObject.h"

class FW_API CPalette : public CGdiObject {
public:
    BOOL CreatePalette(const LOGPALETTE* palette);
    int GetEntryCount() const;
    UINT GetPaletteEntries(UINT start, UINT count, PALETTEENTRY* entries) const;
    operator HPALETTE() const { return static_cast<HPALETTE>(m_hObject); }
};

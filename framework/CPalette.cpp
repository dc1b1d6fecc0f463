/*
 * Creates and reads a GDI palette; while none is held, both queries answer 0.
 */
#include "CPalette.h"

BOOL CPalette::CreatePalette(const LOGPALETTE* palette)
{
    return palette ? Attach(::CreatePalette(palette)) : FALSE;
}

int CPalette::GetEntryCount() const
{
    // For a palette GetObjectA delivers a 16-bit entry count.
    WORD count = 0;
    if (!m_hObject || !::GetObjectA(m_hObject, sizeof(count), &count)) return 0;
    return count;
}

UINT CPalette::GetPaletteEntries(UINT start, UINT count, PALETTEENTRY* entries) const
{
    return m_hObject ? ::GetPaletteEntries(static_cast<HPALETTE>(m_hObject), start, count, entries) : 0;
}

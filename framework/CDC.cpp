/*
 * Selects objects into a device context and keeps, for each kind, the one that was there at first.
 * SelectObject and SelectPalette fill the slots of original_, RestoreSelections selects them back
 * and empties the slots, and Release also deletes a memory context made here.
 */
#include "CDC.h"
#include "CGdiObject.h"

CDC::CDC() : m_hDC(nullptr), original_(), ownsMemoryDC_(false) {}

CDC::CDC(HDC dc) : m_hDC(dc), original_(), ownsMemoryDC_(false) {}

// CClientDC and CPaintDC clear m_hDC in their own destructors, so nothing is left to do here for a
// context they gave back.
CDC::~CDC() { Release(); }

void CDC::Release()
{
    RestoreSelections();
    if (ownsMemoryDC_ && m_hDC) ::DeleteDC(m_hDC);
    ownsMemoryDC_ = false;
}

BOOL CDC::CreateCompatibleDC(HDC other)
{
    Release();
    m_hDC = ::CreateCompatibleDC(other);
    ownsMemoryDC_ = m_hDC != nullptr;
    return ownsMemoryDC_;
}

HGDIOBJ CDC::SelectObject(HGDIOBJ object)
{
    if (!m_hDC || !object) return nullptr;
    int kind = -1;
    switch (::GetObjectType(object)) {
    case OBJ_PEN:
    case OBJ_EXTPEN:
        kind = Pen;
        break;
    case OBJ_BRUSH:
        kind = Brush;
        break;
    case OBJ_FONT:
        kind = Font;
        break;
    case OBJ_BITMAP:
        kind = Bitmap;
        break;
    default:
        return nullptr;  // regions are copied, not selected: use SelectClipRgn
    }
    HGDIOBJ previous = ::SelectObject(m_hDC, object);
    // Selecting pen A and then pen B keeps the context's first pen in the slot, not A, because a
    // filled slot is not overwritten.
    if (previous && previous != HGDI_ERROR && !original_[kind]) original_[kind] = previous;
    return previous == HGDI_ERROR ? nullptr : previous;
}

HGDIOBJ CDC::SelectObject(const CGdiObject& object) { return SelectObject(object.m_hObject); }

HPALETTE CDC::SelectPalette(HPALETTE palette, BOOL forceBackground)
{
    if (!m_hDC || !palette) return nullptr;
    HPALETTE previous = ::SelectPalette(m_hDC, palette, forceBackground);
    if (previous && !original_[Palette]) original_[Palette] = previous;
    return previous;
}

void CDC::RestoreSelections()
{
    if (!m_hDC) return;
    for (int kind = 0; kind < KindCount; ++kind) {
        if (!original_[kind]) continue;
        if (kind == Palette) {
            ::SelectPalette(m_hDC, static_cast<HPALETTE>(original_[kind]), TRUE);
        } else {
            ::SelectObject(m_hDC, original_[kind]);
        }
        original_[kind] = nullptr;
    }
}

/*
 * Chooses the frame from the window's current style at each drawing and leaves message handling to
 * the combo.
 */
#include "CSkinnedDateTime.h"
#include <commctrl.h>
#include "SkinPainter.h"

void CSkinnedDateTime::DrawFrame(HDC dc, const RECT& rect)
{
    if (GetWindowLongA(window_, GWL_STYLE) & DTS_UPDOWN) {
        SkinPainter::PlainFrame(dc, rect, window_);
    } else {
        SkinPainter::ComboFrame(dc, rect, window_);
    }
}

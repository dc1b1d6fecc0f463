/*
 * Redraws the frame ahead of the combo's own handling for two messages that the base only passes
 * on, and replaces the plain frame with the combo one.
 */
#include "CSkinnedCombo.h"
#include "SkinPainter.h"

namespace {
const WORD kEditSetFocus = 0x0100;  // EN_SETFOCUS from the combo's own edit
}

LRESULT CSkinnedCombo::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if ((message == WM_COMMAND && HIWORD(wParam) == kEditSetFocus) || (message == WM_LBUTTONUP && lParam == -1)) {
        Redraw();
        return PassOn(message, wParam, lParam);
    }
    return BaseWindowProc(message, wParam, lParam);
}

void CSkinnedCombo::DrawFrame(HDC dc, const RECT& rect) { SkinPainter::ComboFrame(dc, rect, window_); }

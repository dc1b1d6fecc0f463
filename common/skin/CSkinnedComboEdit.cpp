/*
 * Lets the edit's frame lie outside its own window by drawing on the parent.
 */
#include "CSkinnedComboEdit.h"

SkinWindowDC CSkinnedComboEdit::GetFrameDC(RECT* rect)
{
    const HWND combo = GetParent(window_);
    RECT comboRect = {};
    GetWindowRect(combo, &comboRect);
    GetWindowRect(window_, rect);
    // An edit at screen x 103 in a combo at 100 starts at 3, and at 0 once inflated.
    OffsetRect(rect, -comboRect.left, -comboRect.top);
    InflateRect(rect, 3, 3);
    return SkinWindowDC(combo, SkinWindowDC::WholeWindow);
}

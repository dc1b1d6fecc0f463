/*
 * Redraws the frame when a field reports a focus change, before the control itself handles the
 * notification; other messages take the shared handling.
 */
#include "CSkinnedAddress.h"

namespace {
const WORD kFieldSetFocus = 0x0100;   // EN_SETFOCUS
const WORD kFieldKillFocus = 0x0200;  // EN_KILLFOCUS
}

LRESULT CSkinnedAddress::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_COMMAND && (HIWORD(wParam) == kFieldSetFocus || HIWORD(wParam) == kFieldKillFocus)) {
        Redraw();
        return PassOn(message, wParam, lParam);
    }
    return BaseWindowProc(message, wParam, lParam);
}

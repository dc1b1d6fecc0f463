#include "CSkinnedScrollBar.h"
#include "SkinPainter.h"

LRESULT CSkinnedScrollBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // A change the bar redraws at once is drawn over at once; the bar's own
    // answer (the previous or the new position) goes back to the caller.
    const bool redrawn = (message == SBM_SETPOS && lParam && wParam != 0) || message == SBM_SETRANGEREDRAW ||
                         (message == SBM_SETSCROLLINFO && wParam);
    if (!redrawn) return BaseWindowProc(message, wParam, lParam);
    const LRESULT result = PassOn(message, wParam, lParam);
    Redraw();
    return result;
}

void CSkinnedScrollBar::DrawFrame(HDC dc, const RECT& rect)
{
    const bool vertical = (GetWindowLongA(window_, GWL_STYLE) & SBS_VERT) != 0;
    SkinPainter::ScrollBar(dc, rect, vertical, window_, SB_CTL);
}

/*
 * Looks at a dialog through its window handle alone: every query asks the system afresh, so an
 * answer holds only for that moment.
 */
#include "PromptWindow.h"

std::string PromptWindow::TextOf(HWND window)
{
    char text[512] = "";
    GetWindowTextA(window, text, sizeof(text));
    return text;
}

bool PromptWindow::IsTopmost() const
{
    return (GetWindowLongA(dialog_, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
}

bool PromptWindow::IsOnTop() const
{
    const RECT rect = Rect();
    const POINT centre = {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
    // The hit may be a button or text inside the dialog, hence the step up to its root window.
    HWND seen = WindowFromPoint(centre);
    return seen != nullptr && GetAncestor(seen, GA_ROOT) == dialog_;
}

bool PromptWindow::IsOwnerDrawn(int id) const
{
    // Button types are numbers, not separate bits, so the whole type field is compared.
    return (GetWindowLongA(GetDlgItem(dialog_, id), GWL_STYLE) & BS_TYPEMASK) == BS_OWNERDRAW;
}

COLORREF PromptWindow::Pixel(int x, int y) const
{
    const RECT rect = Rect();
    HDC screen = GetDC(nullptr);
    const COLORREF colour = GetPixel(screen, rect.left + x, rect.top + y);
    ReleaseDC(nullptr, screen);
    return colour;
}

RECT PromptWindow::Rect() const
{
    RECT rect = {};
    GetWindowRect(dialog_, &rect);
    return rect;
}

void PromptWindow::Click(int id) const
{
    // Posted, so the caller does not wait while the dialog handles the click.
    PostMessageA(dialog_, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(dialog_, id)));
}

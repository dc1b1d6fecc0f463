/*
 * Handles the messages of a subclassed window and draws a frame over what the window has painted.
 * Kinds that override WindowProc come back to BaseWindowProc for the rest, which passes messages
 * to the previous procedure and calls Redraw where the border may have changed. Redraw takes its
 * target from GetFrameDC and the look from DrawFrame, both virtual, so a kind can change either
 * alone.
 */
#include "CSkinnedControl.h"
#include "SkinPainter.h"

namespace {
// Only the user-interface thread creates and deletes them.
long liveControls = 0;
}  // namespace

CSkinnedControl::CSkinnedControl(HWND window, SkinRegistry& registry)
    : window_(window), registry_(registry), previous_(nullptr), hotItem_(-1), flags_(0)
{
    ++liveControls;
}

CSkinnedControl::~CSkinnedControl() { --liveControls; }

long CSkinnedControl::LiveCount() { return liveControls; }

void CSkinnedControl::SetHot(bool hot) { flags_ = hot ? (flags_ | kHot) : (flags_ & ~kHot); }

LRESULT CSkinnedControl::PassOn(UINT message, WPARAM wParam, LPARAM lParam)
{
    return CallWindowProcA(previous_, window_, message, wParam, lParam);
}

LRESULT CSkinnedControl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    return BaseWindowProc(message, wParam, lParam);
}

LRESULT CSkinnedControl::BaseWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case 0x0004:
    case WM_SIZE:
    case WM_ENABLE:
    case WM_PAINT:
    case WM_NCPAINT:
    case WM_NCMOUSEMOVE:
    case WM_NCLBUTTONUP:
    case WM_HSCROLL:
    case WM_VSCROLL:
        // The window paints first: drawn earlier, the frame would be covered by the window's own
        // border.
        PassOn(message, wParam, lParam);
        Redraw();
        return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        Redraw();
        return PassOn(message, wParam, lParam);
    case WM_NCLBUTTONDOWN:
        PassOn(message, wParam, lParam);
        Redraw();
        PostMessageA(window_, WM_NCMOUSEMOVE, 2, lParam);
        return 0;
    case WM_NCDESTROY: {
        // Unskin deletes this object: nothing of it may be used afterwards.
        const HWND window = window_;
        // The previous procedure gets this last message while previous_ still exists.
        PassOn(message, wParam, lParam);
        registry_.Unskin(window);
        return 0;
    }
    default:
        return PassOn(message, wParam, lParam);
    }
}

BOOL CSkinnedControl::HotChanged(POINT) { return registry_.HotWindow() != window_; }

SkinWindowDC CSkinnedControl::GetFrameDC(RECT* rect)
{
    GetWindowRect(window_, rect);
    // A whole-window device context starts at the window's corner, so a window from (40, 60) to
    // (140, 80) becomes (0, 0, 100, 20).
    OffsetRect(rect, -rect->left, -rect->top);
    return SkinWindowDC(window_, SkinWindowDC::WholeWindow);
}

void CSkinnedControl::DrawFrame(HDC dc, const RECT& rect) { SkinPainter::PlainFrame(dc, rect, window_); }

void CSkinnedControl::Redraw()
{
    RECT rect = {};
    SkinWindowDC dc = GetFrameDC(&rect);
    if (!dc.Get()) return;
    if (GetWindowLongA(window_, GWL_EXSTYLE) & WS_EX_CLIENTEDGE) {
        RECT window = {};
        POINT client = {0, 0};
        GetWindowRect(window_, &window);
        ClientToScreen(window_, &client);
        // A client edge is normally 2 pixels wide. A client area that starts 3 pixels in has one
        // more pixel of border outside the edge, so the frame moves in by one.
        if (client.x - window.left == 3) InflateRect(&rect, -1, -1);
    }
    DrawFrame(dc.Get(), rect);
}

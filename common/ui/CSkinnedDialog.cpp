/*
 * Strips the system caption and border when the dialog starts and paints its own look in the
 * client area. DrawBackground does all of it and is reached in two ways: from WM_ERASEBKGND for
 * the dialog itself, and from a control's BackgroundRequest, clipped to that control's rectangle,
 * so both show the same pixels. Colours, caption and corner radius may be set before the window
 * exists, in which case OnInitDialog applies them, or later, when they take effect at once.
 * backgroundBrush_ has to be rebuilt whenever background_ changes, since painting and the control
 * colours use both.
 */
#include "CSkinnedDialog.h"
#include "BackgroundRequest.h"
#include <windowsx.h>
#include "CClientDC.h"
#include "CPen.h"
#include "CRgn.h"

const MessageEntry CSkinnedDialog::messageEntries[] = {
    OnMessage(WM_ERASEBKGND, &CSkinnedDialog::OnEraseBkgnd),
    OnMessage(WM_CTLCOLOREDIT, &CSkinnedDialog::OnCtlColor),
    OnMessage(WM_CTLCOLORSTATIC, &CSkinnedDialog::OnCtlColor),
    OnMessage(WM_LBUTTONDOWN, &CSkinnedDialog::OnLButtonDown),
    OnMessage(BackgroundRequest::kMessage, &CSkinnedDialog::OnBackgroundRequest),
};
const MessageMap CSkinnedDialog::messageMap =
    MakeMessageMap(&CDialog::messageMap, CSkinnedDialog::messageEntries);
const MessageMap* CSkinnedDialog::GetMessageMap() const { return &messageMap; }

CSkinnedDialog::CSkinnedDialog(UINT templateId, CWnd* parent)
    : CDialog(templateId, parent),
      background_(RGB(255, 255, 255)),
      border_(RGB(0, 0, 0)),
      text_(RGB(0, 0, 0)),
      captionBar_(RGB(220, 42, 25)),
      captionText_(RGB(255, 255, 255)),
      captionShown_(false),
      caption_("no caption"),
      radius_(0),
      pictureMode_(Tiled),
      hollowBrush_(static_cast<HBRUSH>(GetStockObject(NULL_BRUSH)))
{
}

CSkinnedDialog::~CSkinnedDialog() {}

void CSkinnedDialog::SetColors(COLORREF background, COLORREF border, COLORREF text, COLORREF captionBar,
                               COLORREF captionText)
{
    background_ = background;
    border_ = border;
    text_ = text;
    captionBar_ = captionBar;
    captionText_ = captionText;
    CreateBackgroundBrush();
    if (m_hWnd) RepaintAll();
}

// Switches the caption bar on; a null text gives an empty bar. Before the window exists the text
// is only kept, and OnInitDialog makes it the window title.
void CSkinnedDialog::SetCaption(const char* text)
{
    captionShown_ = true;
    caption_ = text ? text : "";
    if (!m_hWnd) return;
    SetWindowText(caption_);
    RepaintAll();
}

void CSkinnedDialog::SetCornerRadius(int radius)
{
    radius_ = radius;
    if (radius_ != 0 && m_hWnd) ApplyShape();
}

// Does not repaint: on a visible dialog the picture appears with the next erase. The mode is kept
// even if loading fails, and a value outside PictureMode tiles.
BOOL CSkinnedDialog::SetBackgroundBitmap(UINT bitmapId, int mode)
{
    pictureMode_ = mode;
    return picture_.LoadResource(bitmapId);
}

// An override must call this one, as the caption font, the background brush and the rounded shape
// are made here. SWP_FRAMECHANGED makes Windows recalculate the client area, which then takes over
// the room of the removed frame.
BOOL CSkinnedDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    ModifyStyle(WS_CAPTION, 0, SWP_FRAMECHANGED);
    ModifyStyle(WS_BORDER, 0, SWP_FRAMECHANGED);
    if (radius_ != 0) ApplyShape();
    captionFont_.CreateSwissFont("Arial", 14, FW_BOLD, FALSE, FALSE);
    if (captionShown_) SetWindowText(caption_);
    CreateBackgroundBrush();
    return TRUE;
}

// The region is relative to the window's own corner and leaves out its right and bottom edge,
// hence the extra 1: a 300 by 200 window with radius 10 gives (0, 0, 301, 201, 11, 11). It is
// built from the size at the time of the call.
void CSkinnedDialog::ApplyShape()
{
    RECT window;
    GetWindowRect(&window);
    HRGN shape = CreateRoundRectRgn(0, 0, window.right - window.left + 1, window.bottom - window.top + 1,
                                    radius_ + 1, radius_ + 1);
    // Once set, the region belongs to the window.
    if (shape && !SetWindowRgn(m_hWnd, shape, TRUE)) DeleteObject(shape);
}

void CSkinnedDialog::CreateBackgroundBrush() { backgroundBrush_.CreateSolidBrush(background_); }

// Needs a window, so callers check m_hWnd first. The children are included because the dialog's
// background shows through them.
void CSkinnedDialog::RepaintAll()
{
    // A hidden dialog (still initialising) is painted whole when it is shown.
    if (IsWindowVisible()) RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
}

LRESULT CSkinnedDialog::OnEraseBkgnd(WPARAM wParam, LPARAM)
{
    DrawBackground(reinterpret_cast<HDC>(wParam));
    return TRUE;
}

void CSkinnedDialog::PaintBackground(const RECT& screenRect)
{
    // Nothing of a hidden dialog is on the screen; it is painted whole when shown.
    if (!m_hWnd || !IsWindowVisible()) return;
    // The clip region does the limiting: the full background is drawn each time, so that tiles,
    // caption and border line up with what surrounds the rectangle.
    RECT area = screenRect;
    ScreenToClient(&area);
    CClientDC dc(this);
    CRgn clip;
    clip.CreateRectRgnIndirect(area);
    SelectClipRgn(dc, clip);
    DrawBackground(dc);
}

// The order matters: fill and border, then the caption bar, then the picture, and last the border
// again, because the picture may have covered it.
void CSkinnedDialog::DrawBackground(HDC target)
{
    RECT client;
    GetClientRect(&client);
    CPen pen;  // declared first: the context puts the old pen back before it is freed
    pen.CreatePen(PS_SOLID, 1, border_);
    CDC dc(target);
    dc.SelectObject(pen);
    dc.SelectObject(ShowsPicture() ? hollowBrush_ : static_cast<HBRUSH>(backgroundBrush_));
    // Without a picture this fills the client area and draws the border at once.
    RoundRect(dc, client.left, client.top, client.right, client.bottom, radius_, radius_);

    if (captionShown_) {
        // Lies inside the one-pixel border: in a client area 300 wide it spans x 1 to 299 and y 1
        // to 21.
        RECT bar = {client.left + 1, client.top + 1, client.right - 1, client.top + 1 + kCaptionHeight};
        dc.SelectObject(captionFont_);
        CBrush barBrush;
        barBrush.CreateSolidBrush(captionBar_);
        FillRect(dc, &bar, barBrush);
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, captionText_);
        // Moves the text clear of a rounded corner: radius 20 indents it by 10 pixels, square
        // corners by 5.
        bar.left += radius_ != 0 ? radius_ / 2 : 5;
        DrawTextA(dc, caption_, -1, &bar, DT_SINGLELINE | DT_VCENTER | DT_LEFT);
    }

    if (ShowsPicture()) {
        DrawPicture(dc, client);
        dc.SelectObject(hollowBrush_);
        // Both outlines share the same straight edges; the second, with its slightly larger
        // radius, only thickens the corners.
        if (radius_ != 0) {
            RoundRect(dc, client.left, client.top, client.right, client.bottom, radius_, radius_);
            RoundRect(dc, client.left, client.top, client.right, client.bottom, radius_ + 2, radius_ + 2);
        } else {
            Rectangle(dc, client.left, client.top, client.right, client.bottom);
        }
    }
}

void CSkinnedDialog::DrawPicture(HDC dc, const RECT& client)
{
    const int top = captionShown_ ? kCaptionHeight : 0;
    const int width = client.right - client.left;
    const int height = client.bottom - client.top;
    const int pictureWidth = picture_.GetWidth();
    const int pictureHeight = picture_.GetHeight();
    switch (pictureMode_) {
    case Stretched:
        picture_.StretchDraw(dc, 0, top, width, height);
        break;
    case Centred:
        // The dialog's own erase first; the picture then sits in the middle of
        // the whole client area, caption or not.
        DefWindowProc(WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
        // A picture larger than the client area gets a negative offset and loses the same amount
        // on both sides: 300 wide in 200 starts at -50.
        picture_.Draw(dc, (width - pictureWidth) / 2, (height - pictureHeight) / 2);
        break;
    case NaturalSize:
        picture_.Draw(dc, 0, top);
        break;
    default:
        // A size of 0 would keep the loops below from ever advancing.
        if (pictureWidth <= 0 || pictureHeight <= 0) break;
        // The last tile in a row or column may run over the edge, where it is cut off: width 250
        // with a picture 100 wide draws at 0, 100 and 200.
        for (int y = top; y < height; y += pictureHeight) {
            for (int x = 0; x < width; x += pictureWidth) picture_.Draw(dc, x, y);
        }
        break;
    }
}

// The brushes returned here stay the dialog's own or the system's; Windows does not free them, so
// they must outlive the message.
LRESULT CSkinnedDialog::OnCtlColor(WPARAM wParam, LPARAM lParam)
{
    HDC dc = reinterpret_cast<HDC>(wParam);
    HWND control = reinterpret_cast<HWND>(lParam);
    if (CurrentMessage().message == WM_CTLCOLOREDIT) {
        SetTextColor(dc, text_);
        SetBkColor(dc, background_);
        return reinterpret_cast<LRESULT>(static_cast<HBRUSH>(backgroundBrush_));
    }
    // Read-only and disabled edits send WM_CTLCOLORSTATIC like statics do, so the class name has
    // to tell them apart. A longer name is cut to 15 characters, which cannot equal "Edit".
    char className[16] = "";
    GetClassNameA(control, className, sizeof(className));
    if (lstrcmpiA(className, "Edit") == 0) {
        // A read-only or disabled edit control.
        SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
        SetBkColor(dc, background_);
        return reinterpret_cast<LRESULT>(static_cast<HBRUSH>(backgroundBrush_));
    }
    SetTextColor(dc, text_);
    if (ShowsPicture()) {
        SetBkMode(dc, TRANSPARENT);
    } else {
        SetBkColor(dc, background_);
    }
    // The hollow brush leaves the area behind a static unfilled, so what the dialog painted there
    // stays visible.
    return reinterpret_cast<LRESULT>(hollowBrush_);
}

LRESULT CSkinnedDialog::OnBackgroundRequest(WPARAM, LPARAM lParam)
{
    // The lParam is read only for a control's request on this thread; a posted
    // or foreign one could name any address.
    if (CurrentMessageWasPosted()) return FALSE;
    const RECT* screenRect = BackgroundRequest::OwnRequest(lParam);
    if (screenRect == nullptr) return FALSE;
    PaintBackground(*screenRect);
    // Also returned for a hidden dialog, where PaintBackground draws nothing.
    return TRUE;
}

// Passes the click off as a press on the caption, so Windows runs its own move loop. GetParent
// also returns the owner of a popup, so the WS_CHILD test is what stops the climb at the top-level
// window. Posting lets this handler return before the move begins.
LRESULT CSkinnedDialog::OnLButtonDown(WPARAM, LPARAM lParam)
{
    Default();
    // A dialog that is a child window drags the window that contains it.
    HWND top = m_hWnd;
    while (::GetParent(top) && (GetWindowLongA(top, GWL_STYLE) & WS_CHILD)) top = ::GetParent(top);
    ::PostMessageA(top, WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)));
    return 0;
}

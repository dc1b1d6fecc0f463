#include "HoverTracker.h"
#include "CIconButton.h"
#include <memory>
#include <new>
#include "CDC.h"
#include "CPen.h"
#include "BackgroundRequest.h"
#include "CWinApp.h"

namespace {

const DWORD kAlignBits = BS_LEFT | BS_RIGHT | BS_CENTER | BS_TOP | BS_BOTTOM | BS_VCENTER;

// The hand for systems before Windows 2000, which have no IDC_HAND: a hand
// pointing up with a stretched index finger, black outline, white inside; the
// tip of the finger at (6, 0).
const BYTE kHandAnd[32 * 4] = {
    0xFC, 0xFF, 0xFF, 0xFF, 0xF8, 0x7F, 0xFF, 0xFF, 0xF8, 0x7F, 0xFF, 0xFF, 0xF8, 0x7F, 0xFF, 0xFF,
    0xF8, 0x7F, 0xFF, 0xFF, 0xF8, 0x1F, 0xFF, 0xFF, 0xF8, 0x03, 0xFF, 0xFF, 0xF8, 0x00, 0xFF, 0xFF,
    0xF8, 0x00, 0x7F, 0xFF, 0x98, 0x00, 0x3F, 0xFF, 0x08, 0x00, 0x3F, 0xFF, 0x00, 0x00, 0x3F, 0xFF,
    0x80, 0x00, 0x1F, 0xFF, 0xC0, 0x00, 0x3F, 0xFF, 0xC0, 0x00, 0x3F, 0xFF, 0xE0, 0x00, 0x3F, 0xFF,
    0xE0, 0x00, 0x7F, 0xFF, 0xF0, 0x00, 0x7F, 0xFF, 0xF0, 0x00, 0xFF, 0xFF, 0xF8, 0x00, 0xFF, 0xFF,
    0xF8, 0x00, 0xFF, 0xFF, 0xF8, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
    0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
    0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
};
const BYTE kHandXor[32 * 4] = {
    0x00, 0x00, 0x00, 0x00, 0x03, 0x00, 0x00, 0x00, 0x03, 0x00, 0x00, 0x00, 0x03, 0x00, 0x00, 0x00,
    0x03, 0x00, 0x00, 0x00, 0x03, 0x00, 0x00, 0x00, 0x03, 0x60, 0x00, 0x00, 0x03, 0x6C, 0x00, 0x00,
    0x03, 0x6D, 0x00, 0x00, 0x03, 0x6D, 0x80, 0x00, 0x63, 0xFF, 0x80, 0x00, 0x73, 0xFF, 0x80, 0x00,
    0x37, 0xFF, 0xC0, 0x00, 0x1F, 0xFF, 0x80, 0x00, 0x1F, 0xFF, 0x80, 0x00, 0x0F, 0xFF, 0x80, 0x00,
    0x0F, 0xFF, 0x00, 0x00, 0x07, 0xFF, 0x00, 0x00, 0x07, 0xFE, 0x00, 0x00, 0x03, 0xFE, 0x00, 0x00,
    0x03, 0xFE, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
};

bool IsNt5OrLater()
{
    OSVERSIONINFOA version = {};
    version.dwOSVersionInfoSize = sizeof(version);
    return GetVersionExA(&version) && version.dwPlatformId == VER_PLATFORM_WIN32_NT &&
           version.dwMajorVersion >= 5;
}

HICON LoadIconResource(HINSTANCE module, UINT id)
{
    return static_cast<HICON>(LoadImageA(module, MAKEINTRESOURCEA(id), IMAGE_ICON, 0, 0, 0));
}

// The size of an icon group's only image, which LoadIconResource loads at its
// own size; false for a group of several images, where the system chooses.
bool SingleImageSize(HINSTANCE module, UINT id, BYTE* width, BYTE* height)
{
    HRSRC found = FindResourceA(module, MAKEINTRESOURCEA(id), RT_GROUP_ICON);
    HGLOBAL loaded = found ? LoadResource(module, found) : nullptr;
    const BYTE* group = loaded ? static_cast<const BYTE*>(LockResource(loaded)) : nullptr;
    // The directory: three words (reserved, type, count), then one 14-byte
    // entry per image that starts with its width and height.
    const DWORD kHeader = 6;
    const DWORD kEntry = 14;
    if (!group || SizeofResource(module, found) < kHeader + kEntry) return false;
    if ((group[4] | (group[5] << 8)) != 1) return false;
    *width = group[kHeader];
    *height = group[kHeader + 1];
    return *width != 0 && *height != 0;
}

}  // namespace

const MessageEntry CIconButton::messageEntries[] = {
    OnMessage(WM_MOUSELEAVE, &CIconButton::OnMouseLeave),
    OnMessage(kMouseEnterMessage, &CIconButton::OnMouseEnter),
    OnMessage(WM_MOUSEMOVE, &CIconButton::OnMouseMove),
    OnMessage(WM_SETCURSOR, &CIconButton::OnSetCursor),
    OnMessage(WM_ERASEBKGND, &CIconButton::OnEraseBkgnd),
    OnReflected(WM_CTLCOLORMSGBOX, WM_CTLCOLORSTATIC, &CIconButton::OnReflectedCtlColor),
    OnMessage(WM_KILLFOCUS, &CIconButton::OnKillFocus),
};
const MessageMap CIconButton::messageMap = MakeMessageMap(&CButton::messageMap, CIconButton::messageEntries);
const MessageMap* CIconButton::GetMessageMap() const { return &messageMap; }

CIconButton::CIconButton()
    : hover_(false),
      pressed_(false),
      focused_(false),
      disabled_(false),
      look_(0),
      lastStyle_(0),
      needsBackground_(true),
      twoIcons_(false),
      hotIcon_(nullptr),
      normalIcon_(nullptr),
      grayIcon_(nullptr),
      shownSet_(-1),
      iconWidth_(0),
      iconHeight_(0),
      face_("Verdana"),
      height_(12),
      bold_(false),
      italic_(false),
      underline_(false),
      normalText_(RGB(0, 0, 0)),
      hotText_(RGB(0, 0, 200)),
      pressedText_(RGB(200, 0, 0)),
      background_(RGB(255, 255, 255)),
      border_(RGB(0, 0, 0)),
      drawBorder_(true),
      transparent_(true),
      brush_(nullptr),
      cursor_(nullptr),
      ownsCursor_(false)
{
    SetHandCursor(TRUE);
}

CIconButton::~CIconButton()
{
    FreeIcons();
    FreeCursor();
}

void CIconButton::FreeIcons()
{
    for (IconSet& set : iconSets_) {
        // With one icon for both looks the normal icon is the hot one itself.
        if (set.normalIcon == set.hotIcon) set.normalIcon = nullptr;
        for (HICON icon : {set.hotIcon, set.normalIcon, set.grayIcon}) {
            if (icon) DestroyIcon(icon);
        }
    }
    iconSets_.clear();
    twoIcons_ = false;
    hotIcon_ = normalIcon_ = grayIcon_ = nullptr;
    shownSet_ = -1;
    iconWidth_ = iconHeight_ = 0;
}

void CIconButton::FreeCursor()
{
    if (cursor_ && ownsCursor_) DestroyCursor(cursor_);
    cursor_ = nullptr;
    ownsCursor_ = false;
}

void CIconButton::Repaint()
{
    // A hidden button is drawn whole when it is shown: set-up while the dialog
    // is still hidden costs no invalidation.
    if (m_hWnd && IsWindowVisible()) Invalidate(TRUE);
}

void CIconButton::SetIcon(UINT hotIconId, UINT normalIconId)
{
    FreeIcons();
    ShowIcon(AddIcon(hotIconId, normalIconId));
}

int CIconButton::AddIcon(UINT hotIconId, UINT normalIconId)
{
    IconSet set = {};
    set.hotIconId = hotIconId;
    set.normalIconId = normalIconId;
    iconSets_.push_back(set);
    return static_cast<int>(iconSets_.size()) - 1;
}

void CIconButton::ShowIcon(int set)
{
    if (set < 0 || set >= static_cast<int>(iconSets_.size())) return;
    IconSet& shown = iconSets_[set];
    if (!shown.loaded) shown = LoadIconSet(shown.hotIconId, shown.normalIconId);
    shownSet_ = set;
    twoIcons_ = shown.twoIcons;
    hotIcon_ = shown.hotIcon;
    normalIcon_ = shown.normalIcon;
    grayIcon_ = shown.grayIcon;
    iconWidth_ = shown.iconWidth;
    iconHeight_ = shown.iconHeight;
    Repaint();
}

CIconButton::IconSet CIconButton::LoadIconSet(UINT hotIconId, UINT normalIconId)
{
    HINSTANCE module = CWinApp::GetResourceHandle();
    if (!FindResourceA(module, MAKEINTRESOURCEA(hotIconId), RT_GROUP_ICON)) module = GetModuleHandleA(nullptr);
    IconSet set = {};
    set.hotIconId = hotIconId;
    set.normalIconId = normalIconId;
    set.loaded = true;
    set.twoIcons = normalIconId != 0;
    set.hotIcon = LoadIconResource(module, hotIconId);
    // One icon loaded once serves both looks; the grey one is made when the
    // button is first drawn disabled, which most buttons never are.
    set.normalIcon = set.twoIcons ? LoadIconResource(module, normalIconId) : set.hotIcon;

    // The resource tells the size without the copies of both bitmaps that
    // GetIconInfo makes.
    if (set.hotIcon && !SingleImageSize(module, hotIconId, &set.iconWidth, &set.iconHeight)) {
        ICONINFO info = {};
        if (GetIconInfo(set.hotIcon, &info)) {
            // Icons have their hotspot in the middle.
            set.iconWidth = static_cast<BYTE>(info.xHotspot * 2);
            set.iconHeight = static_cast<BYTE>(info.yHotspot * 2);
            if (info.hbmColor) DeleteObject(info.hbmColor);
            if (info.hbmMask) DeleteObject(info.hbmMask);
        }
    }
    return set;
}

HICON CIconButton::CreateGrayIcon(HICON icon)
{
    ICONINFO info = {};
    if (!icon || !GetIconInfo(icon, &info)) return nullptr;
    CBitmap color;
    CBitmap mask;
    color.Attach(info.hbmColor);
    mask.Attach(info.hbmMask);
    BITMAP description = {};
    if (!color.m_hObject || !GetObjectA(color, sizeof(description), &description)) return nullptr;

    CBitmap gray;
    if (!gray.CreateBitmap(description.bmWidth, description.bmHeight, description.bmPlanes,
                           description.bmBitsPixel, nullptr)) {
        return nullptr;
    }
    // All pixels in one read and one write as 32-bit values: a call per pixel
    // costs far more than the arithmetic. Rows keep the bitmap's own order,
    // which the per-pixel rule does not care about.
    BITMAPINFO layout = {};
    layout.bmiHeader.biSize = sizeof(layout.bmiHeader);
    layout.bmiHeader.biWidth = description.bmWidth;
    layout.bmiHeader.biHeight = description.bmHeight;
    layout.bmiHeader.biPlanes = 1;
    layout.bmiHeader.biBitCount = 32;
    layout.bmiHeader.biCompression = BI_RGB;
    const size_t count = static_cast<size_t>(description.bmWidth) * static_cast<size_t>(description.bmHeight);
    std::unique_ptr<DWORD[]> pixels(new (std::nothrow) DWORD[count]);
    CDC dc;
    if (!pixels || !dc.CreateCompatibleDC(nullptr)) return nullptr;
    const UINT rows = static_cast<UINT>(description.bmHeight);
    if (GetDIBits(dc, color, 0, rows, pixels.get(), &layout, DIB_RGB_COLORS) != static_cast<int>(rows)) return nullptr;
    for (size_t i = 0; i < count; ++i) {
        // Blue in the low byte. Black stays black; any other colour becomes
        // 0.299 R + 0.587 G + 0.114 B, truncated: integer arithmetic keeps
        // exact values such as white at 255. The fourth byte is cleared, as
        // a pixel written by colour has none.
        const DWORD pixel = pixels[i] & 0xFFFFFF;
        const DWORD level = (299 * ((pixel >> 16) & 0xFF) + 587 * ((pixel >> 8) & 0xFF) + 114 * (pixel & 0xFF)) / 1000;
        pixels[i] = level * 0x010101;
    }
    if (SetDIBits(dc, gray, 0, rows, pixels.get(), &layout, DIB_RGB_COLORS) != static_cast<int>(rows)) return nullptr;
    ICONINFO grayInfo = {TRUE, info.xHotspot, info.yHotspot, mask, gray};
    return CreateIconIndirect(&grayInfo);
}

void CIconButton::SetStyle(const char* face, int height, BOOL bold, BOOL italic, BOOL underline,
                           COLORREF normalText, COLORREF hotText, COLORREF pressedText, COLORREF background,
                           COLORREF border, BOOL transparent, BOOL drawBorder, UINT alignStyle, BOOL handCursor)
{
    if (face && *face) face_ = face;
    if (height != 0) height_ = height;
    bold_ = bold != FALSE;
    italic_ = italic != FALSE;
    underline_ = underline != FALSE;
    normalText_ = normalText;
    hotText_ = hotText;
    pressedText_ = pressedText;
    background_ = background;
    border_ = border;
    transparent_ = transparent != FALSE;
    drawBorder_ = drawBorder != FALSE;
    ReplaceAlignment(alignStyle);
    SetHandCursor(handCursor);
    BuildFont();
    BuildBrush();
    Repaint();
}

void CIconButton::SetFont(const char* face, int height, BOOL bold, BOOL italic, BOOL underline)
{
    if (face && *face) face_ = face;
    if (height != 0) height_ = height;
    bold_ = bold != FALSE;
    italic_ = italic != FALSE;
    underline_ = underline != FALSE;
    BuildFont();
    Repaint();
}

void CIconButton::SetColors(COLORREF normalText, COLORREF hotText, COLORREF pressedText, COLORREF background,
                            COLORREF border)
{
    normalText_ = normalText;
    hotText_ = hotText;
    pressedText_ = pressedText;
    background_ = background;
    border_ = border;
    BuildBrush();
    Repaint();
}

void CIconButton::SetTransparent(BOOL transparent)
{
    transparent_ = transparent != FALSE;
    BuildBrush();
    Repaint();
}

void CIconButton::SetDrawBorder(BOOL drawBorder)
{
    drawBorder_ = drawBorder != FALSE;
    Repaint();
}

void CIconButton::SetAlign(UINT alignStyle)
{
    ReplaceAlignment(alignStyle);
    Repaint();
}

void CIconButton::ReplaceAlignment(UINT alignStyle)
{
    if (m_hWnd) ModifyStyle(kAlignBits, alignStyle & kAlignBits);
}
void CIconButton::SetHandCursor(BOOL hand)
{
    // A button holds no cursor but the hand: asked again, it keeps the one it has.
    if (hand && cursor_) return;
    FreeCursor();
    if (!hand) return;
    if (IsNt5OrLater()) {
        // The system's shared hand, looked up once for every button.
        static const HCURSOR systemHand = LoadCursor(nullptr, IDC_HAND);
        cursor_ = systemHand;
    } else {
        cursor_ = CreateCursor(GetModuleHandleA(nullptr), 6, 0, 32, 32, kHandAnd, kHandXor);
        ownsCursor_ = cursor_ != nullptr;
    }
}

void CIconButton::SetTooltipText(const char* text, BOOL activate)
{
    if (!m_hWnd) return;
    if (!tooltip_.m_hWnd) {
        if (!tooltip_.Create(this)) return;
        tooltip_.AddTool(this, text);
        tooltip_.SetMaxTipWidth(400);  // long tips wrap
    }
    tooltip_.UpdateTipText(text, this);
    tooltip_.Activate(activate);
}

void CIconButton::BuildFont()
{
    font_.CreateSwissFont(face_, height_, bold_ ? FW_BOLD : FW_NORMAL, italic_, underline_);
}

void CIconButton::BuildBrush()
{
    solidBrush_.DeleteObject();
    if (transparent_) {
        brush_ = static_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
        return;
    }
    solidBrush_.CreateSolidBrush(background_ == static_cast<COLORREF>(-1) ? GetSysColor(COLOR_BTNFACE)
                                                                           : background_);
    brush_ = solidBrush_;
}

void CIconButton::PreSubclassWindow()
{
    LOGFONTA current = {};
    HFONT font = reinterpret_cast<HFONT>(SendMessage(WM_GETFONT));
    if (font && GetObjectA(font, sizeof(current), &current)) {
        face_ = current.lfFaceName;
        height_ = current.lfHeight;
    }
    BuildFont();
    BuildBrush();
    // Redrawn now only when it can be seen; a hidden button is drawn when shown.
    SendMessage(BM_SETSTYLE, (GetStyle() & 0xFF) | BS_OWNERDRAW, IsWindowVisible());
    CButton::PreSubclassWindow();
}

void CIconButton::PaintParentBackground(const RECT& clientRect)
{
    RECT screen = clientRect;
    ClientToScreen(&screen);
    BackgroundRequest::Send(m_hWnd, screen);
}

CIconButton::Alignment CIconButton::AlignmentOf(DWORD style)
{
    Alignment align;
    align.centreX = (style & BS_CENTER) == BS_CENTER || (style & BS_CENTER) == 0;
    align.right = !align.centreX && (style & BS_RIGHT) != 0;
    align.centreY = (style & BS_VCENTER) == BS_VCENTER || (style & BS_VCENTER) == 0;
    align.bottom = !align.centreY && (style & BS_BOTTOM) != 0;
    return align;
}

void CIconButton::UpdateLook(UINT itemState)
{
    pressed_ = (itemState & ODS_SELECTED) != 0;
    focused_ = (itemState & ODS_FOCUS) != 0;
    disabled_ = (itemState & ODS_DISABLED) != 0;
    if (pressed_) {
        look_ = -1;
    } else {
        look_ = hover_ || focused_ ? 1 : 0;
    }
}

POINT CIconButton::IconPosition(const RECT& r, const Alignment& align) const
{
    POINT position = {r.left, r.top};
    if (align.centreX) {
        position.x += (r.right - iconWidth_ - r.left) / 2;
    } else if (align.right) {
        position.x = r.right - iconWidth_;
    }
    if (align.centreY) {
        position.y += (r.bottom - iconHeight_ - r.top) / 2;
    } else if (align.bottom) {
        position.y = r.bottom - iconHeight_;
    }
    return position;
}

// The icon goes through a memory copy of what is on screen, so it does not flicker.
void CIconButton::DrawBufferedIcon(HDC dc, const RECT& r, POINT position, HICON icon)
{
    const int width = r.right - r.left;
    const int height = r.bottom - r.top;
    CBitmap buffer;
    buffer.CreateCompatibleBitmap(dc, width, height);
    CDC memory;
    if (!buffer.m_hObject || !memory.CreateCompatibleDC(dc)) return;
    memory.SelectObject(buffer);
    BitBlt(memory, 0, 0, width, height, dc, r.left, r.top, SRCCOPY);
    DrawStateA(memory, nullptr, nullptr, reinterpret_cast<LPARAM>(icon), 0, position.x - r.left, position.y - r.top,
               0, 0, DST_ICON);
    BitBlt(dc, r.left, r.top, width, height, memory, 0, 0, SRCCOPY);
}

// Beside the icon where the text is not centred that way: an icon that is
// centred across shares its column with the text only in height.
RECT CIconButton::TextRect(const RECT& r, const Alignment& align) const
{
    RECT textRect = r;
    if (!align.centreX) {
        const int inset = 2 + (align.centreY ? iconWidth_ : 0);
        if (align.right) {
            textRect.right -= inset;
        } else {
            textRect.left += inset;
        }
    }
    if (!align.centreY) {
        const int inset = 2 + iconHeight_;
        if (align.bottom) {
            textRect.bottom -= inset;
        } else {
            textRect.top += inset;
        }
    }
    return textRect;
}

void CIconButton::DrawItem(LPDRAWITEMSTRUCT item)
{
    CPen borderPen;  // before the context, which puts the old pen back first
    if (drawBorder_) borderPen.CreatePen(PS_SOLID, 1, border_);
    CDC dc(item->hDC);
    const RECT r = item->rcItem;

    SetBkMode(dc, TRANSPARENT);
    UpdateLook(item->itemState);
    const DWORD style = GetStyle();
    const Alignment align = AlignmentOf(style);

    if (style != lastStyle_ || needsBackground_ || (focused_ && twoIcons_ && hover_)) {
        if (transparent_) {
            PaintParentBackground(r);
        } else {
            FillRect(dc, &r, brush_);
        }
        lastStyle_ = style;
        needsBackground_ = false;
    }

    if (disabled_ && !grayIcon_ && normalIcon_ && shownSet_ >= 0) {
        // Kept in the set shown, which frees it with the others.
        grayIcon_ = CreateGrayIcon(normalIcon_);
        iconSets_[shownSet_].grayIcon = grayIcon_;
    }
    HICON icon = disabled_ ? grayIcon_ : (look_ == 1 ? hotIcon_ : normalIcon_);
    if (icon) DrawBufferedIcon(dc, r, IconPosition(r, align), icon);

    CString text = GetWindowText();
    dc.SelectObject(font_);
    COLORREF color = look_ < 0 ? pressedText_ : (look_ > 0 ? hotText_ : normalText_);
    SetTextColor(dc, disabled_ ? GetSysColor(COLOR_GRAYTEXT) : color);
    UINT flags = (align.centreX ? DT_CENTER : (align.right ? DT_RIGHT : DT_LEFT)) |
                 (align.centreY ? DT_VCENTER : (align.bottom ? DT_BOTTOM : DT_TOP));
    if (text.Find('\n') < 0) flags |= DT_SINGLELINE;
    RECT textRect = TextRect(r, align);
    DrawTextA(dc, text, -1, &textRect, flags);

    if (drawBorder_) {
        dc.SelectObject(borderPen);
        dc.SelectObject(GetStockObject(NULL_BRUSH));
        Rectangle(dc, r.left, r.top, r.right, r.bottom);
    }
}

LRESULT CIconButton::OnMouseMove(WPARAM, LPARAM lParam)
{
    Default();
    HoverTracker::OnMouseMove(*this, hover_, lParam);
    return 0;
}

LRESULT CIconButton::OnMouseEnter(WPARAM, LPARAM)
{
    hover_ = true;
    if (twoIcons_) needsBackground_ = true;
    Repaint();
    return 0;
}

LRESULT CIconButton::OnMouseLeave(WPARAM, LPARAM)
{
    hover_ = false;
    if (twoIcons_) needsBackground_ = true;
    Repaint();
    return 0;
}

LRESULT CIconButton::OnSetCursor(WPARAM, LPARAM)
{
    if (!cursor_) return Default();
    ::SetCursor(cursor_);
    return TRUE;
}

LRESULT CIconButton::OnEraseBkgnd(WPARAM, LPARAM)
{
    if (transparent_) return TRUE;
    BuildBrush();
    return Default();
}

LRESULT CIconButton::OnReflectedCtlColor(WPARAM, LPARAM) { return reinterpret_cast<LRESULT>(brush_); }

LRESULT CIconButton::OnKillFocus(WPARAM, LPARAM)
{
    Default();
    if (twoIcons_) needsBackground_ = true;
    return 0;
}

LRESULT CIconButton::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // The old text is painted over by the background at the next drawing.
    if (message == WM_SETTEXT) needsBackground_ = true;
    return CButton::WindowProc(message, wParam, lParam);
}

BOOL CIconButton::PreTranslateMessage(MSG* msg)
{
    if (tooltip_.m_hWnd && msg->message >= WM_MOUSEFIRST && msg->message <= WM_MOUSELAST) {
        tooltip_.RelayEvent(msg);
    }
    // A quick second click counts as a click: owner-drawn buttons would
    // otherwise only report a double click.
    if (msg->message == WM_LBUTTONDBLCLK) msg->message = WM_LBUTTONDOWN;
    return CButton::PreTranslateMessage(msg);
}

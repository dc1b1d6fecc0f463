/*
 * Draws a static control's text itself and, once a target is set, opens it as a web address on a
 * click. Mouse moves go to HoverTracker, which sends enter and leave messages back; their handlers
 * flip hover_ and the next paint picks the colour from it. OnPaint first has the dialog paint what
 * lies under the label, but only while needsBackground_ is set, and then DrawItem puts transparent
 * text on top. Code that needs a fresh background must therefore set that mark before it repaints.
 */
#include "HoverTracker.h"
#include "CLinkLabel.h"
#include <shellapi.h>
#include "CDC.h"
#include "CPaintDC.h"
#include "BackgroundRequest.h"

namespace {

bool StartsWithNoCase(const char* text, const char* prefix)
{
    const size_t length = lstrlenA(prefix);
    return lstrlenA(text) >= static_cast<int>(length) &&
           CompareStringA(LOCALE_SYSTEM_DEFAULT, NORM_IGNORECASE, text, length, prefix, length) == CSTR_EQUAL;
}

bool IsAlphaNumeric(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

// Characters that never appear unescaped in a web address; quotes, spaces and
// backslashes could also change the meaning of the command line the shell
// builds for the browser.
bool IsForbidden(char c)
{
    // Unsigned, so that bytes from 0x80 up fall under the 0x7F test and non-ASCII text is refused.
    const unsigned char u = static_cast<unsigned char>(c);
    return u <= 0x20 || u >= 0x7F || c == '"' || c == '\\' || c == '<' || c == '>' || c == '^' || c == '`' ||
           c == '{' || c == '|' || c == '}';
}

// A host name with an optional port, up to the first '/', '?' or '#'.
bool IsHostPart(const char* text)
{
    if (!IsAlphaNumeric(*text)) return false;
    const char* p = text;
    while (IsAlphaNumeric(*p) || *p == '-' || *p == '.') ++p;
    // A colon needs at least one digit after it: "host:80/x" passes, while "host:" and
    // "mailto:name" fail.
    if (*p == ':') {
        const char* port = ++p;
        while (*p >= '0' && *p <= '9') ++p;
        if (p == port) return false;
    }
    // Any other character ends the scan with a refusal, such as the '@' in "user@host".
    return *p == '\0' || *p == '/' || *p == '?' || *p == '#';
}

}  // namespace

const MessageEntry CLinkLabel::messageEntries[] = {
    OnMessage(WM_PAINT, &CLinkLabel::OnPaint),
    OnMessage(WM_SETCURSOR, &CLinkLabel::OnSetCursor),
    OnMessage(WM_LBUTTONUP, &CLinkLabel::OnLButtonUp),
    OnMessage(WM_MOUSEMOVE, &CLinkLabel::OnMouseMove),
    OnMessage(WM_MOUSELEAVE, &CLinkLabel::OnMouseLeave),
    OnMessage(kMouseEnterMessage, &CLinkLabel::OnMouseEnter),
};
const MessageMap CLinkLabel::messageMap = MakeMessageMap(&CStatic::messageMap, CLinkLabel::messageEntries);
const MessageMap* CLinkLabel::GetMessageMap() const { return &messageMap; }

CLinkLabel::CLinkLabel()
    : face_(),
      height_(0),
      bold_(false),
      italic_(false),
      underline_(false),
      normalColor_(GetSysColor(COLOR_BTNTEXT)),
      hoverColor_(GetSysColor(COLOR_BTNTEXT)),
      visitedColor_(GetSysColor(COLOR_BTNTEXT)),
      visited_(false),
      hover_(false),
      needsBackground_(true),
      align_(DT_LEFT),
      systemPaints_(false),
      cursor_(nullptr)
{
}

CLinkLabel::~CLinkLabel() {}

BOOL CLinkLabel::MakeWebAddress(const char* target, CString* address)
{
    if (!target || !*target) return FALSE;
    // The whole target is checked, path and query included, before the scheme is looked at.
    for (const char* p = target; *p; ++p) {
        if (IsForbidden(*p)) return FALSE;
    }
    CString result;
    if (StartsWithNoCase(target, "http://") || StartsWithNoCase(target, "https://")) {
        // The prefix has matched, so "://" is certain to be found; 3 characters further the host
        // begins.
        if (!IsHostPart(strstr(target, "://") + 3)) return FALSE;
        result = target;
    } else {
        if (!IsHostPart(target)) return FALSE;
        result = CString("http://") + target;
    }
    // Written only on success; a caller that just wants the verdict may pass nullptr.
    if (address) *address = result;
    return TRUE;
}

void CLinkLabel::Repaint()
{
    // A hidden label is drawn whole when it is shown.
    if (m_hWnd && IsWindowVisible()) Invalidate(TRUE);
}

void CLinkLabel::BuildFont()
{
    font_.CreateSwissFont(face_, height_, bold_ ? FW_BOLD : FW_NORMAL, italic_, underline_);
}

void CLinkLabel::PreSubclassWindow()
{
    // Face and height are taken over from the font the control already has; bold, italic and
    // underline keep the label's own values. Without such a font, face and height stay as they
    // were.
    LOGFONTA current = {};
    HFONT font = reinterpret_cast<HFONT>(SendMessage(WM_GETFONT));
    if (font && GetObjectA(font, sizeof(current), &current)) {
        lstrcpynA(face_, current.lfFaceName, sizeof(face_));
        height_ = current.lfHeight;
    }
    BuildFont();
    needsBackground_ = true;
    SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(static_cast<HFONT>(font_)), FALSE);
    if (cursor_) ModifyStyle(0, SS_NOTIFY);  // a link set up before the control was subclassed
    CStatic::PreSubclassWindow();
}

// An empty face or a height of 0 keeps the current one, but the three flags are replaced each
// time: SetFont(nullptr, 0) keeps face and size and clears bold, italic and underline.
void CLinkLabel::SetFont(const char* face, int height, BOOL bold, BOOL italic, BOOL underline)
{
    if (face && *face) lstrcpynA(face_, face, sizeof(face_));
    if (height != 0) height_ = height;
    bold_ = bold != FALSE;
    italic_ = italic != FALSE;
    underline_ = underline != FALSE;
    BuildFont();
    if (m_hWnd) SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(static_cast<HFONT>(font_)), FALSE);
    Repaint();
}

void CLinkLabel::SetColors(COLORREF normal, COLORREF hover, COLORREF visited)
{
    normalColor_ = normal;
    hoverColor_ = hover;
    visitedColor_ = visited;
    Repaint();
}

// A null or empty target makes a plain label again, because the mouse handlers test for an empty
// target_.
void CLinkLabel::SetURL(const char* target)
{
    target_ = target ? target : "";
    if (!cursor_) SetHandCursor(TRUE);
}

// Works before the window exists as well: the cursor is then only stored, and PreSubclassWindow
// adds SS_NOTIFY when it finds one.
void CLinkLabel::SetHandCursor(BOOL hand)
{
    cursor_ = nullptr;  // the system's shared cursor needs no freeing
    if (!hand) return;
    if (m_hWnd) ModifyStyle(0, SS_NOTIFY);  // so the label receives mouse messages
    cursor_ = LoadCursor(nullptr, IDC_HAND);
}

// Runs at each paint, so a style changed at run time counts from the next one. Types other than
// those listed, such as SS_ICON, are left to the system.
void CLinkLabel::AnalyseStyle()
{
    const DWORD style = GetStyle();
    const DWORD type = style & SS_TYPEMASK;
    if (type == SS_RIGHT) {
        align_ = DT_RIGHT;
    } else if (type == SS_CENTER) {
        align_ = DT_CENTER;
    } else {
        align_ = DT_LEFT;
    }
    if (style & SS_CENTERIMAGE) align_ |= DT_VCENTER;
    systemPaints_ = !(type == SS_LEFT || type == SS_CENTER || type == SS_RIGHT || type == SS_GRAYFRAME ||
                      type == SS_USERITEM);
}

LRESULT CLinkLabel::OnPaint(WPARAM, LPARAM)
{
    AnalyseStyle();
    // Must come before CPaintDC: that validates the update region, and the control's own painting
    // would find nothing left to do.
    if (systemPaints_) return Default();
    CPaintDC dc(this);
    // The dialog paints straight into the label's area, so this has to happen before the text is
    // drawn, or it would cover it.
    if (needsBackground_) {
        RECT screen = dc.m_ps.rcPaint;
        ClientToScreen(&screen);
        BackgroundRequest::Send(m_hWnd, screen);
        needsBackground_ = false;
    }
    DRAWITEMSTRUCT item = {};
    item.CtlType = ODT_STATIC;
    item.CtlID = GetDlgCtrlID(m_hWnd);
    item.itemAction = ODA_DRAWENTIRE;
    item.hwndItem = m_hWnd;
    item.hDC = dc;
    GetClientRect(&item.rcItem);
    DrawItem(&item);
    return 0;
}

void CLinkLabel::DrawItem(LPDRAWITEMSTRUCT item)
{
    CDC dc(item->hDC);
    dc.SelectObject(font_);
    // Hover wins over visited, so a link just clicked shows its visited colour only after the
    // mouse has left.
    SetTextColor(dc, hover_ ? hoverColor_ : (visited_ ? visitedColor_ : normalColor_));
    SetBkMode(dc, TRANSPARENT);
    RECT client;
    GetClientRect(&client);
    CString text = GetWindowText();
    // DrawText honours DT_VCENTER only together with DT_SINGLELINE, so a label with SS_CENTERIMAGE
    // does not wrap.
    const UINT wrap = (align_ & DT_VCENTER) ? DT_SINGLELINE : DT_WORDBREAK;
    DrawTextA(dc, text, -1, &client, align_ | wrap);
}

LRESULT CLinkLabel::OnMouseMove(WPARAM, LPARAM lParam)
{
    Default();
    if (target_.IsEmpty()) return 0;
    // hover_ goes in by value; it changes only in the enter and leave handlers that this call may
    // trigger.
    HoverTracker::OnMouseMove(*this, hover_, lParam);
    return 0;
}

LRESULT CLinkLabel::OnMouseEnter(WPARAM, LPARAM)
{
    hover_ = true;
    Repaint();
    return 0;
}

LRESULT CLinkLabel::OnMouseLeave(WPARAM, LPARAM)
{
    hover_ = false;
    needsBackground_ = true;
    Repaint();
    return 0;
}

LRESULT CLinkLabel::OnLButtonUp(WPARAM, LPARAM)
{
    if (!target_.IsEmpty()) {
        CString address;
        if (MakeWebAddress(target_, &address)) {
            ShellExecuteA(nullptr, "open", address, nullptr, nullptr, SW_SHOWNORMAL);
        }
        visited_ = true;  // also when nothing could be opened
    }
    LRESULT result = Default();
    Repaint();
    return result;
}

LRESULT CLinkLabel::OnSetCursor(WPARAM, LPARAM)
{
    if (!cursor_) return Default();
    ::SetCursor(cursor_);
    // TRUE ends the processing, so the default handling does not put another cursor back.
    return TRUE;
}

LRESULT CLinkLabel::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_SETTEXT) {
        // The background covers the old text before the new one is drawn.
        needsBackground_ = true;
        // Invalidate only marks the area, so it may come before the base class stores the new
        // text.
        Repaint();
    }
    return CStatic::WindowProc(message, wParam, lParam);
}

BOOL CLinkLabel::PreTranslateMessage(MSG* msg)
{
    // With SS_NOTIFY the parent then gets a second STN_CLICKED instead of STN_DBLCLK.
    if (msg->message == WM_LBUTTONDBLCLK) msg->message = WM_LBUTTONDOWN;
    return CStatic::PreTranslateMessage(msg);
}

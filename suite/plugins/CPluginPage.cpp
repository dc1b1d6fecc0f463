/*
 * Builds a page window with a bold heading, lets the derived class add its controls, and routes
 * their messages back to it. Create must succeed before anything else is used, because the Add
 * methods need the window handle and the font it stores. Clicks come in as WM_COMMAND and leave
 * through OnControl; requests to the console go out through Signal.
 */
#include "CPluginPage.h"

const MessageEntry CPluginPage::messageEntries[] = {
    OnMessage(WM_ERASEBKGND, &CPluginPage::OnEraseBkgnd),
    OnMessage(WM_CTLCOLORSTATIC, &CPluginPage::OnCtlColorStatic),
    OnMessage(WM_COMMAND, &CPluginPage::OnCommandMessage),
};
// Chained to CWnd's map, so messages without an entry above are looked up there.
const MessageMap CPluginPage::messageMap = MakeMessageMap(&CWnd::messageMap, CPluginPage::messageEntries);
const MessageMap* CPluginPage::GetMessageMap() const { return &messageMap; }

namespace {
const int kTitleId = 1000;
}

CPluginPage::CPluginPage()
    : font_(nullptr), background_(static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH))), console_(nullptr)
{
}

CPluginPage::~CPluginPage() {}

BOOL CPluginPage::Create(CWnd* main, const char* title, ConsoleCallbackFn console)
{
    if (!main || !main->m_hWnd) return FALSE;
    console_ = console;
    // Created without WS_VISIBLE, so it stays hidden until shown. The 10 by 10 size is a
    // placeholder, as the console moves the page.
    if (!CreateEx(0, nullptr, title, WS_CHILD | WS_CLIPSIBLINGS, 0, 0, 10, 10, main->m_hWnd, nullptr)) return FALSE;
    font_ = main->GetFont();
    LOGFONTA face = {};
    if (font_ && GetObjectA(font_, sizeof(face), &face)) {
        face.lfWeight = FW_BOLD;
        // A negative height means character height, a positive one cell height. Moving away from
        // zero enlarges the font either way: -11 becomes -14, 13 becomes 16.
        face.lfHeight = face.lfHeight < 0 ? face.lfHeight - 3 : face.lfHeight + 3;
        titleFont_.CreateFontIndirect(face);
    }
    HWND heading = AddLabel(kTitleId, title, 12, 10, 300, 20);
    // Replaces the plain font that AddControl has just set. Without a bold font the heading keeps
    // the plain one.
    if (titleFont_.m_hObject) ::SendMessageA(heading, WM_SETFONT, reinterpret_cast<WPARAM>(HFONT(titleFont_)), FALSE);
    // Comes last, since the controls need the window and font_ to be set.
    CreateControls();
    return TRUE;
}

HWND CPluginPage::AddControl(const char* windowClass, int id, const char* text, DWORD style, int x, int y, int width,
                             int height)
{
    // For a child window the menu argument carries the control's id, which WM_COMMAND and
    // GetDlgItem use later.
    HWND control = CreateWindowExA(0, windowClass, text, WS_CHILD | WS_VISIBLE | style, x, y, width, height, m_hWnd,
                                   reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleA(nullptr),
                                   nullptr);
    if (control && font_) ::SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
    return control;
}

HWND CPluginPage::AddLabel(int id, const char* text, int x, int y, int width, int height)
{
    return AddControl("STATIC", id, text, SS_LEFT, x, y, width, height);
}

HWND CPluginPage::AddButton(int id, const char* text, int x, int y, int width, int height, DWORD style)
{
    return AddControl("BUTTON", id, text, WS_TABSTOP | style, x, y, width, height);
}

HWND CPluginPage::AddList(int id, int x, int y, int width, int height)
{
    return AddControl("LISTBOX", id, "", WS_TABSTOP | WS_BORDER | WS_VSCROLL | LBS_NOTIFY, x, y, width, height);
}

void CPluginPage::SetItemText(int id, const char* text) { SetDlgItemText(id, text); }

int CPluginPage::Signal(int code, intptr_t data) const { return console_ ? console_(code, data) : 0; }

LRESULT CPluginPage::OnEraseBkgnd(WPARAM wParam, LPARAM)
{
    HDC dc = reinterpret_cast<HDC>(wParam);
    RECT client;
    GetClientRect(&client);
    FillRect(dc, &client, background_);
    FrameRect(dc, &client, static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH)));
    return TRUE;
}

LRESULT CPluginPage::OnCtlColorStatic(WPARAM wParam, LPARAM)
{
    // The text background must match the returned brush, or the letters would stand in boxes of
    // another colour.
    SetBkColor(reinterpret_cast<HDC>(wParam), RGB(255, 255, 255));
    return reinterpret_cast<LRESULT>(background_);
}

LRESULT CPluginPage::OnCommandMessage(WPARAM wParam, LPARAM)
{
    // The low word is the control's id, the high word its notification code.
    OnControl(LOWORD(wParam), HIWORD(wParam));
    return 0;
}

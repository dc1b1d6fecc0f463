/*
 * Wraps the system tooltip control for tools that are whole windows. Calls have no effect until
 * the control exists. AddTool registers a window and UpdateTipText addresses it again later, both
 * through FillToolInfo, so a tool must keep the same parent and handle in between.
 */
#include "CToolTipCtrl.h"
#include <commctrl.h>

namespace {

void FillToolInfo(CWnd* tool, TOOLINFOA* info, const char* text)
{
    // The structure as the version 4.70 common controls know it, so older
    // systems accept it too.
    *info = TOOLINFOA();
    info->cbSize = TTTOOLINFOA_V2_SIZE;
    // The flag makes uId a window handle; the control recognises a tool by hwnd and uId together.
    info->uFlags = TTF_IDISHWND;
    info->hwnd = tool->GetParentHandle();
    info->uId = reinterpret_cast<UINT_PTR>(tool->m_hWnd);
    info->lpszText = const_cast<char*>(text ? text : "");
}

}  // namespace

CToolTipCtrl::CToolTipCtrl() {}
CToolTipCtrl::~CToolTipCtrl() {}

BOOL CToolTipCtrl::Create(CWnd* parent, DWORD style)
{
    // An object holds one handle, so a second Create on a live control is refused.
    if (m_hWnd || !parent || !parent->m_hWnd) return FALSE;
    return CreateEx(WS_EX_TOPMOST, TOOLTIPS_CLASSA, nullptr, WS_POPUP | TTS_ALWAYSTIP | style,
                    CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, parent->m_hWnd, nullptr);
}

BOOL CToolTipCtrl::AddTool(CWnd* tool, const char* text)
{
    if (!m_hWnd || !tool || !tool->m_hWnd) return FALSE;
    TOOLINFOA info;
    FillToolInfo(tool, &info, text);
    return SendMessage(TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&info)) != 0;
}

void CToolTipCtrl::UpdateTipText(const char* text, CWnd* tool)
{
    if (!m_hWnd || !tool || !tool->m_hWnd) return;
    TOOLINFOA info;
    FillToolInfo(tool, &info, text);
    SendMessage(TTM_UPDATETIPTEXTA, 0, reinterpret_cast<LPARAM>(&info));
}

void CToolTipCtrl::Activate(BOOL activate)
{
    if (m_hWnd) SendMessage(TTM_ACTIVATE, activate);
}

void CToolTipCtrl::RelayEvent(MSG* msg)
{
    if (m_hWnd && msg) SendMessage(TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(msg));
}

int CToolTipCtrl::SetMaxTipWidth(int width)
{
    return m_hWnd ? static_cast<int>(SendMessage(TTM_SETMAXTIPWIDTH, 0, width)) : 0;
}

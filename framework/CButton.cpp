/*
 * Routes the reflected WM_DRAWITEM to the virtual DrawItem, which is empty here, so a derived
 * button overrides it to paint.
 */
#include "CButton.h"

const MessageEntry CButton::messageEntries[] = {
    OnReflected(WM_DRAWITEM, WM_DRAWITEM, &CButton::OnReflectedDrawItem),
};
const MessageMap CButton::messageMap = MakeMessageMap(&CWnd::messageMap, CButton::messageEntries);
const MessageMap* CButton::GetMessageMap() const { return &messageMap; }

CButton::CButton() {}
CButton::~CButton() {}

void CButton::DrawItem(LPDRAWITEMSTRUCT) {}
LRESULT CButton::OnReflectedDrawItem(WPARAM, LPARAM lParam)
{
    DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
    // TRUE tells the system that the message was processed.
    return TRUE;
}

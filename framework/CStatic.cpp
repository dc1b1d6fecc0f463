/*
 * Passes the reflected WM_DRAWITEM on to the virtual DrawItem, which is empty here for derived
 * classes to override.
 */
#include "CStatic.h"

const MessageEntry CStatic::messageEntries[] = {
    OnReflected(WM_DRAWITEM, WM_DRAWITEM, &CStatic::OnReflectedDrawItem),
};
const MessageMap CStatic::messageMap = MakeMessageMap(&CWnd::messageMap, CStatic::messageEntries);
const MessageMap* CStatic::GetMessageMap() const { return &messageMap; }

CStatic::CStatic() {}
CStatic::~CStatic() {}

void CStatic::DrawItem(LPDRAWITEMSTRUCT) {}

HICON CStatic::SetIcon(HICON icon)
{
    // The answer is the icon shown before, which the control does not destroy.
    return reinterpret_cast<HICON>(SendMessage(STM_SETICON, reinterpret_cast<WPARAM>(icon)));
}

LRESULT CStatic::OnReflectedDrawItem(WPARAM, LPARAM lParam)
{
    DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
    return TRUE;
}

/*
 * Paints a child window in one solid colour by answering WM_ERASEBKGND itself; the message map
 * chains to that of CWnd.
 */
#include "RecordingPage.h"

const MessageEntry RecordingPage::messageEntries[] = {
    OnMessage(WM_ERASEBKGND, &RecordingPage::OnEraseBkgnd),
};
const MessageMap RecordingPage::messageMap = MakeMessageMap(&CWnd::messageMap, RecordingPage::messageEntries);
const MessageMap* RecordingPage::GetMessageMap() const { return &messageMap; }

BOOL RecordingPage::Create(CWnd* parent, const char* title)
{
    // Hidden until the plug-in is selected, as a page should be.
    return CreateEx(0, nullptr, title, WS_CHILD | WS_CLIPSIBLINGS, 0, 0, 10, 10, parent->m_hWnd, nullptr);
}

LRESULT RecordingPage::OnEraseBkgnd(WPARAM wParam, LPARAM)
{
    RECT client;
    GetClientRect(&client);
    // Made and deleted within each erase, so repeated repaints leave no GDI object behind.
    HBRUSH brush = CreateSolidBrush(color_);
    FillRect(reinterpret_cast<HDC>(wParam), &client, brush);
    DeleteObject(brush);
    return TRUE;
}

/*
 * Gives dialogs and buttons the suite's common look and paints the icon of a minimized window.
 */
#include "SuiteLook.h"
#include <CPaintDC.h>
#include <CWnd.h>
#include "CIconButton.h"
#include "CSkinnedDialog.h"

void SuiteLook::ApplyColors(CSkinnedDialog& dialog)
{
    dialog.SetColors(kFace, kBorder, kText, kCaptionBar, kCaptionText);
}

void SuiteLook::SetUpTextButton(CIconButton& button, UINT iconId, const char* text, UINT secondIconId)
{
    button.SetIcon(iconId, secondIconId);
    button.SetDrawBorder(FALSE);
    if (text != nullptr) button.SetWindowText(text);
}

// For use while handling WM_PAINT: false means that no paint context was opened, so the caller can
// still paint normally.
bool SuiteLook::PaintMinimized(CWnd& window, HICON icon)
{
    if (!window.IsIconic()) return false;
    CPaintDC dc(&window);
    window.SendMessage(WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(dc.m_hDC));
    RECT client = {};
    window.GetClientRect(&client);
    // The 1 rounds an odd remainder up: 37 wide with a 32-pixel icon gives 3.
    const int x = (client.right - client.left - GetSystemMetrics(SM_CXICON) + 1) / 2;
    const int y = (client.bottom - client.top - GetSystemMetrics(SM_CYICON) + 1) / 2;
    DrawIcon(dc.m_hDC, x, y, icon);
    return true;
}

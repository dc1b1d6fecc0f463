/*
 * Asks a modal question whose wording is stored first and put on the controls when the dialog
 * initialises. SetTexts therefore has to come before DoModal; texts set later do not reach the
 * controls. The tray menu is switched off at the end of initialisation and on again at WM_DESTROY.
 */
#include "CConfirmDlg.h"
#include <SuiteLook.h>
#include <CDataExchange.h>
#include <HaldrexPlugin.h>
#include "ConsoleMessages.h"
#include "resource.h"

const MessageEntry CConfirmDlg::messageEntries[] = {
    OnMessage(WM_DESTROY, &CConfirmDlg::OnDestroy),
};
const MessageMap CConfirmDlg::messageMap = MakeMessageMap(&CSkinnedDialog::messageMap, CConfirmDlg::messageEntries);
const MessageMap* CConfirmDlg::GetMessageMap() const { return &messageMap; }

CConfirmDlg::CConfirmDlg(CWnd* parent) : CSkinnedDialog(IDD_CONFIRM, parent) {}

void CConfirmDlg::SetTexts(const char* caption, const char* message, const char* okText, const char* cancelText)
{
    caption_ = caption;
    message_ = message;
    okText_ = okText;
    cancelText_ = cancelText;
}

void CConfirmDlg::DoDataExchange(CDataExchange* dx)
{
    // Binds the members to the template's controls; OnInitDialog sets texts and styles through
    // them.
    CSkinnedDialog::DoDataExchange(dx);
    DDX_Control(dx, IDOK, okButton_);
    DDX_Control(dx, IDCANCEL, cancelButton_);
    DDX_Control(dx, IDC_CONFIRM_MESSAGE, messageLabel_);
}

BOOL CConfirmDlg::OnInitDialog()
{
    CSkinnedDialog::OnInitDialog();
    messageLabel_.SetWindowText(message_);
    SuiteLook::ApplyColors(*this);
    SuiteLook::SetUpTextButton(okButton_, IDI_BUTTON, okText_);
    SuiteLook::SetUpTextButton(cancelButton_, IDI_BUTTON, cancelText_);
    SetCaption(caption_);
    ConsoleCallback(ConsoleSignal::ClosePopupsOrTrayMenu, ConsoleSignal::kTrayMenuOff);
    return TRUE;
}

// Tied to the window's end rather than to the buttons, so the menu returns whichever way the
// question is closed.
LRESULT CConfirmDlg::OnDestroy(WPARAM, LPARAM)
{
    LRESULT result = Default();
    ConsoleCallback(ConsoleSignal::ClosePopupsOrTrayMenu, ConsoleSignal::kTrayMenuOn);
    return result;
}

#include "CMessageDlg.h"
#include <CDataExchange.h>
#include "ReportingLook.h"
#include "resource.h"

const char CMessageDlg::kRuntimeClassName[] = "CMessageDlg";

CMessageDlg::CMessageDlg(CWnd* parent) : CSkinnedDialog(IDD_MESSAGE, parent) {}

void CMessageDlg::SetTexts(const char* caption, const char* message, const char* buttonText)
{
    caption_ = caption ? caption : "";
    message_ = message ? message : "";
    buttonText_ = buttonText ? buttonText : "";
}

void CMessageDlg::DoDataExchange(CDataExchange* dx)
{
    CSkinnedDialog::DoDataExchange(dx);
    DDX_Control(dx, IDC_MESSAGE, messageLabel_);
    DDX_Control(dx, IDOK, button_);
}

BOOL CMessageDlg::OnInitDialog()
{
    CSkinnedDialog::OnInitDialog();
    ReportingLook::ApplyColors(*this);
    button_.SetIcon(IDI_BUTTON, IDI_BUTTON);
    button_.SetDrawBorder(FALSE);
    if (!caption_.IsEmpty()) SetCaption(caption_);
    button_.SetWindowText(buttonText_.IsEmpty() ? "&Ok" : buttonText_.c_str());
    messageLabel_.SetWindowText(message_);
    return TRUE;
}

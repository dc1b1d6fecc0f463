#include "CMessageDlg.h"
#include <SuiteLook.h>
#include <CDataExchange.h>
#include "resource.h"

const CRuntimeClass CMessageDlg::classCMessageDlg = {"CMessageDlg", &CDialog::classCDialog};
const CRuntimeClass* CMessageDlg::GetRuntimeClass() const { return &classCMessageDlg; }

CMessageDlg::CMessageDlg(CWnd* parent) : CSkinnedDialog(IDD_MESSAGE, parent) {}

void CMessageDlg::SetTexts(const char* caption, const char* message, const char* buttonText)
{
    // A null text is stored as an empty one, which OnInitDialog then handles.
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
    // Goes first, because the label and button used below must be attached by then.
    CSkinnedDialog::OnInitDialog();
    SuiteLook::ApplyColors(*this);
    SuiteLook::SetUpTextButton(button_, IDI_BUTTON, buttonText_.IsEmpty() ? "&Ok" : buttonText_.c_str(), IDI_BUTTON);
    if (!caption_.IsEmpty()) SetCaption(caption_);
    messageLabel_.SetWindowText(message_);
    return TRUE;
}

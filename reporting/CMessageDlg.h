#pragma once
#include <CIconButton.h>
#include <CLinkLabel.h>
#include <CSkinnedDialog.h>

// A one-button message in the suite's look: a caption on the caption band, the
// message centred and wrapped, and one button. The button, Enter, Escape and
// the close request all end it.
class CMessageDlg : public CSkinnedDialog {
public:
    static const CRuntimeClass classCMessageDlg;
    const CRuntimeClass* GetRuntimeClass() const override;

    explicit CMessageDlg(CWnd* parent = nullptr);

    // Set before the dialog runs. An empty caption shows no caption; an empty
    // button text shows "&Ok".
    void SetTexts(const char* caption, const char* message, const char* buttonText);

    BOOL OnInitDialog() override;

protected:
    void DoDataExchange(CDataExchange* dx) override;

private:
    CString caption_;
    CString message_;
    CString buttonText_;
    CLinkLabel messageLabel_;
    CIconButton button_;
};

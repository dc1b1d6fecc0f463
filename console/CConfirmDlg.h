#pragma once
#include <CIconButton.h>
#include <CLinkLabel.h>
#include <CSkinnedDialog.h>

// The console's yes-or-no question in the suite's look. While it is open the
// tray icon's menu is off, so the tray cannot start a second question.
class CConfirmDlg : public CSkinnedDialog {
public:
    explicit CConfirmDlg(CWnd* parent = nullptr);

    void SetTexts(const char* caption, const char* message, const char* okText, const char* cancelText);

    BOOL OnInitDialog() override;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    LRESULT OnDestroy(WPARAM wParam, LPARAM lParam);

    const MessageMap* GetMessageMap() const override;
    static const MessageEntry messageEntries[];
    static const MessageMap messageMap;

private:
    CString caption_;
    CString message_;
    CString okText_;
    CString cancelText_;
    CIconButton okButton_;
    CIconButton cancelButton_;
    CLinkLabel messageLabel_;
};

#pragma once
#include <CIconButton.h>
#include <CLinkLabel.h>
#include <CSkinnedDialog.h>

// Waits for the suite's services: tries to connect through tethra at once and
// then every 100 ms, and ends with IDOK as soon as a connection opens (closing
// it again at once), usually before it was ever shown. Its one button, and
// Escape, end it with IDCANCEL.
class CTethraWaitDlg : public CSkinnedDialog {
public:
    CTethraWaitDlg();

    // Texts set before the modal run; an empty one leaves the template's.
    void SetTexts(const char* buttonText, const char* messageText);
    // One attempt to connect, as the dialog makes them; when one opens it is
    // closed again at once. Lets the caller skip the dialog when the services
    // answer already.
    static bool ServicesAnswerNow();

    BOOL OnInitDialog() override;
    void OnOK() override;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    LRESULT OnTimer(WPARAM wParam, LPARAM lParam);

    const MessageMap* GetMessageMap() const override;
    static const MessageEntry messageEntries[];
    static const MessageMap messageMap;

private:
    // Opens a connection; when one opens, closes it again and answers true.
    bool ServicesAnswer();

    CString buttonText_;
    CString messageText_;
    int connection_;
    CIconButton abortButton_;
    CLinkLabel message_;
};

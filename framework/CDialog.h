#pragma once
#include "CWnd.h"

class CDataExchange;

// A dialog from a template of the program's resources. DoModal runs the
// dialog's own message loop, which offers every message to PreTranslateMessage
// of its window and that window's parents before IsDialogMessage.
class FW_API CDialog : public CWnd {
public:
    explicit CDialog(UINT templateId, CWnd* parent = nullptr);
    ~CDialog() override;

    static const CRuntimeClass classCDialog;
    const CRuntimeClass* GetRuntimeClass() const override;

    virtual INT_PTR DoModal();
    // Ends the modal run with the given result once the current message is handled.
    void EndDialog(int result);
    BOOL UpdateData(BOOL saveAndValidate = TRUE);

    virtual BOOL OnInitDialog();
    virtual void OnOK();
    virtual void OnCancel();

protected:
    virtual void DoDataExchange(CDataExchange* dx);

    LRESULT OnInitDialogMessage(WPARAM wParam, LPARAM lParam);
    LRESULT OnOkCommand(WPARAM wParam, LPARAM lParam);
    LRESULT OnCancelCommand(WPARAM wParam, LPARAM lParam);
    LRESULT OnHelpInfo(WPARAM wParam, LPARAM lParam);

    const MessageMap* GetMessageMap() const override;
    static const MessageEntry messageEntries[];
    static const MessageMap messageMap;

private:
    static INT_PTR CALLBACK DialogProc(HWND, UINT, WPARAM, LPARAM);
    HWND CreateFromTemplate(HWND owner);
    BOOL PreTranslateChain(MSG* msg);
    HWND ModalOwner() const;

    UINT templateId_;
    CWnd* parent_;
    bool ending_;
    int result_;
};

#pragma once
#include <CButton.h>
#include <CIconButton.h>
#include <CLinkLabel.h>
#include <CSkinnedDialog.h>
#include <CStatic.h>
#include "EnableNewsSetting.h"
#include "NewsPopupValues.h"
#include "NewsSource.h"

// The news popup: hidden while it waits, checks the news file on two timers
// and shows each new item at the bottom right of the screen, above every
// other window, until the user closes it.
class CNewsDlg : public CSkinnedDialog {
public:
    enum TimerId : UINT_PTR { ID_RECHECK = 1, ID_FIRST_CHECK = 2 };
    // Distance of the popup from the right and from the bottom of the screen.
    static const int kRightMargin = 5;
    static const int kBottomMargin = 50;

    explicit CNewsDlg(const NewsPopupValues& values);
    ~CNewsDlg() override;

    BOOL OnInitDialog() override;
    // Enter does nothing.
    void OnOK() override;
    // Close button, Escape and close requests: hide, or end when news is off for good.
    void OnCancel() override;

protected:
    void DoDataExchange(CDataExchange* dx) override;

    LRESULT OnTimer(WPARAM wParam, LPARAM lParam);
    LRESULT OnEraseBkgnd(WPARAM wParam, LPARAM lParam);
    // Minimised, the popup shows its icon, and drags with it.
    LRESULT OnPaint(WPARAM wParam, LPARAM lParam);
    LRESULT OnQueryDragIcon(WPARAM wParam, LPARAM lParam);
    LRESULT OnEndSession(WPARAM wParam, LPARAM lParam);
    LRESULT OnNeverShowClicked(WPARAM wParam, LPARAM lParam);

    const MessageMap* GetMessageMap() const override;
    static const MessageEntry messageEntries[];
    static const MessageMap messageMap;

private:
    // Ends the run when news is off; otherwise whether the news file changed.
    bool CheckForNews();
    void ShowNews();
    void PlacePopup();
    void SetUpPurchaseLink();

    NewsPopupValues values_;
    EnableNewsSetting enableNews_;
    NewsSource source_;
    int neverShow_;  // the check box: 0 clear, 1 set
    bool shown_;     // a news item has been shown in this run
    HICON icon_;

    CButton neverShowBox_;
    CStatic picture_;
    CLinkLabel purchaseLink_;
    CLinkLabel header_;
    CLinkLabel body_;
    CLinkLabel link_;
    CIconButton closeButton_;
};

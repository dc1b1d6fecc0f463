#pragma once
#include <map>
#include "CIconButton.h"
#include "CLinkLabel.h"
#include "CSkinnedDialog.h"

// What the command line asks of the gallery.
struct GalleryOptions {
    int pictureMode = CSkinnedDialog::Tiled;  // -1: no picture
    UINT pictureId = 0;                       // 0: the true-colour picture
    int radius = 0;
    bool caption = true;
    POINT position = {120, 80};
    UINT closeAfter = 0;  // milliseconds, 0: stay open
    bool controlsPage = false;  // the page of standard controls instead
};

// One skinned dialog with every kind of skinned control, for the tests and for
// a person to look at.
class CGalleryDlg : public CSkinnedDialog {
public:
    explicit CGalleryDlg(const GalleryOptions& options);
    ~CGalleryDlg() override;
    BOOL OnInitDialog() override;

protected:
    void DoDataExchange(CDataExchange* dx) override;

    LRESULT OnButtonClicked(WPARAM wParam, LPARAM lParam);
    LRESULT OnClickCount(WPARAM wParam, LPARAM lParam);
    LRESULT OnSetColorsRequest(WPARAM wParam, LPARAM lParam);
    LRESULT OnDescribeCursor(WPARAM wParam, LPARAM lParam);
    LRESULT OnSetPicture(WPARAM wParam, LPARAM lParam);
    LRESULT OnFailPictureReload(WPARAM wParam, LPARAM lParam);
    LRESULT OnIsVisited(WPARAM wParam, LPARAM lParam);
    LRESULT OnTimer(WPARAM wParam, LPARAM lParam);
    LRESULT OnCountedBackgroundRequest(WPARAM wParam, LPARAM lParam);
    LRESULT OnPaintCount(WPARAM wParam, LPARAM lParam);
    LRESULT OnRequestFromOtherThread(WPARAM wParam, LPARAM lParam);
    LRESULT OnOtherThreadAnswer(WPARAM wParam, LPARAM lParam);
    LRESULT OnPostRequest(WPARAM wParam, LPARAM lParam);
    LRESULT OnDrawMarker(WPARAM wParam, LPARAM lParam);
    LRESULT OnSetAlign(WPARAM wParam, LPARAM lParam);

    const MessageMap* GetMessageMap() const override;
    static const MessageEntry messageEntries[];
    static const MessageMap messageMap;

private:
    static DWORD WINAPI SendFromOtherThread(LPVOID dialog);

    void SetUpButtons();
    void SetUpLabels();

    GalleryOptions options_;
    std::map<UINT, int> clicks_;
    int paints_ = 0;
    // What the other thread and the posted request ask for: valid addresses,
    // alive as long as the dialog.
    RECT otherThreadRect_ = {};
    RECT postedRect_ = {};
    volatile LONG otherThreadAnswer_ = -1;
    HANDLE otherThread_ = nullptr;

    CIconButton close_;
    CIconButton one_;
    CIconButton two_;
    CIconButton disabled_;
    CIconButton left_;
    CIconButton right_;
    CIconButton top_;
    CIconButton bottom_;
    CIconButton multi_;

    CLinkLabel plain_;
    CLinkLabel bold_;
    CLinkLabel wrap_;
    CLinkLabel centred_;
    CLinkLabel icon_;
    CLinkLabel web_;
    CLinkLabel bare_;
    CLinkLabel unsafe_;
};

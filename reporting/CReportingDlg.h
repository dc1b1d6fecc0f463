#pragma once
#include <CButton.h>
#include <CComboBox.h>
#include <CIconButton.h>
#include <CSkinnedDialog.h>
#include <CStatic.h>
#include <ProfileFile.h>
#include "ReportingValues.h"

// The reporting settings dialog: a check box that turns virus reporting on or
// off, the country the reports come from, and OK, which stores the choice (and
// the installation identifier the first time) in the console's settings file.
// Escape does nothing; the close request ends it without writing.
class CReportingDlg : public CSkinnedDialog {
public:
    // settingsPath: the console's settings file; its texts and values are read
    // once here, and OK writes the choice back to it.
    explicit CReportingDlg(const ReportingValues& values, CWnd* parent = nullptr);
    ~CReportingDlg() override;

    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* msg) override;
    void OnOK() override;

    // Skins the dialog, sets its texts, fills the country box and shows the stored values.
    void LoadSettings();
    // The country box is enabled exactly while the check box is ticked.
    void EnableCountryList();

protected:
    void DoDataExchange(CDataExchange* dx) override;

    LRESULT OnEnableClicked(WPARAM wParam, LPARAM lParam);
    LRESULT OnPaint(WPARAM wParam, LPARAM lParam);
    LRESULT OnQueryDragIcon(WPARAM wParam, LPARAM lParam);

    const MessageMap* GetMessageMap() const override;
    static const MessageEntry messageEntries[];
    static const MessageMap messageMap;

private:
    bool IsEnableTicked() const;
    void ShowNoCountryMessage();

    CButton enable_;
    CStatic selectLabel_;
    CStatic explanation_;
    CComboBox countries_;
    CIconButton ok_;
    HICON icon_;  // shared resource icon, never destroyed
    CString settingsPath_;
    ProfilePtr settings_;
};

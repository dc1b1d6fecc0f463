#pragma once
#include <memory>
#include <CIconButton.h>
#include <CSkinnedDialog.h>
#include <ProfileFile.h>
#include "ReplacerFlow.h"
#include "ReplacerTimings.h"
#include "ReplacerValues.h"

// The replacer's one dialog. It stays hidden while the flow works on its timers
// and becomes visible only as the reboot prompt.
class CUpgradeReplacerDlg : public CSkinnedDialog, private ReplacerFlow::Host {
public:
    // Reads live.ini from the values' settings path.
    explicit CUpgradeReplacerDlg(const ReplacerValues& values, const ReplacerTimings& timings = ReplacerTimings());
    ~CUpgradeReplacerDlg() override;

    BOOL OnInitDialog() override;
    // OK on the prompt restarts Windows; Cancel leaves the replacements to the
    // next restart. Before the prompt is shown both do nothing.
    void OnOK() override;
    void OnCancel() override;

    // Writes "LastUpdatedSec" to live.ini and releases the settings; returns 1.
    int SaveLastUpdated();

protected:
    void DoDataExchange(CDataExchange* dx) override;

    LRESULT OnTimer(WPARAM wParam, LPARAM lParam);
    LRESULT OnSignalIn(WPARAM wParam, LPARAM lParam);
    LRESULT OnEraseBkgnd(WPARAM wParam, LPARAM lParam);

    const MessageMap* GetMessageMap() const override;
    static const MessageEntry messageEntries[];
    static const MessageMap messageMap;

private:
    // ReplacerFlow::Host
    HWND FlowWindow() const override;
    void ShowRebootPrompt() override;
    void EndRun(int result) override;

    void ApplyLookAndTexts();
    void RebootWindows();

    CIconButton okButton_;
    CIconButton cancelButton_;
    HICON icon_;
    // 1 until the prompt is shown: every attempt to show the dialog hides it again.
    int hidden_;
    ReplacerValues values_;
    ProfilePtr settings_;
    std::unique_ptr<ReplacerFlow> flow_;
};

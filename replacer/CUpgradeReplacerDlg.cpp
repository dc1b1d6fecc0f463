/*
 * Hosts the replacement run in a dialog that stays hidden unless a reboot has to be offered. The
 * constructor loads the settings and hands them with the options to the flow; OnInitDialog starts
 * it, and timer and registered messages are passed on to it. The flow calls back through
 * FlowWindow, ShowRebootPrompt and EndRun. The flag hidden_ decides whether painting hides the
 * window again and whether OK and Cancel count. Destruction stamps the settings file.
 */
#include "CUpgradeReplacerDlg.h"
#include <SuiteLook.h>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <CDataExchange.h>
#include <CWinApp.h>
#include <LangStrings.h>
#include <TraceLog.h>
#include "ReplacerMessages.h"
#include "ScopedHandle.h"
#include "resource.h"

const MessageEntry CUpgradeReplacerDlg::messageEntries[] = {
    OnMessage(WM_TIMER, &CUpgradeReplacerDlg::OnTimer),
    OnRegistered(&ReplacerMessages::SignalIn, &CUpgradeReplacerDlg::OnSignalIn),
    OnMessage(WM_ERASEBKGND, &CUpgradeReplacerDlg::OnEraseBkgnd),
};
// Chained to the base dialog's map, which takes the messages not listed here.
const MessageMap CUpgradeReplacerDlg::messageMap =
    MakeMessageMap(&CSkinnedDialog::messageMap, CUpgradeReplacerDlg::messageEntries);
const MessageMap* CUpgradeReplacerDlg::GetMessageMap() const { return &messageMap; }

CUpgradeReplacerDlg::CUpgradeReplacerDlg(const ReplacerValues& values, const ReplacerTimings& timings)
    : CSkinnedDialog(IDD_UPGRADEREPLACER_DIALOG),
      icon_(static_cast<HICON>(LoadImageA(CWinApp::GetResourceHandle(), MAKEINTRESOURCEA(IDR_MAINFRAME),
                                          IMAGE_ICON, GetSystemMetrics(SM_CXSMICON),
                                          GetSystemMetrics(SM_CYSMICON), 0))),
      hidden_(1),
      values_(values),
      settings_(values.settingsPath[0] != '\0' ? ProfileFile::Load(values.settingsPath) : nullptr)
{
    // The flow gets a plain pointer to the settings, null when no settings path was found;
    // settings_ keeps the ownership. The flow is made last because it draws on values_ and
    // settings_, which must be ready by then.
    ReplacerFlow::Setup setup;
    setup.options = values_.options;
    setup.windowsNt = values_.windowsNt;
    setup.settings = settings_.get();
    setup.programFolder = values_.programFolder;
    setup.timings = timings;
    flow_.reset(new ReplacerFlow(*this, setup));
}

CUpgradeReplacerDlg::~CUpgradeReplacerDlg()
{
    // Placed in the destructor so that the time is written however the dialog ended, by prompt or
    // by EndRun.
    SaveLastUpdated();
    if (icon_ != nullptr)
        DestroyIcon(icon_);
}

void CUpgradeReplacerDlg::DoDataExchange(CDataExchange* dx)
{
    CSkinnedDialog::DoDataExchange(dx);
    DDX_Control(dx, IDOK, okButton_);
    DDX_Control(dx, IDCANCEL, cancelButton_);
}

BOOL CUpgradeReplacerDlg::OnInitDialog()
{
    CSkinnedDialog::OnInitDialog();
    SendMessage(WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon_));
    ApplyLookAndTexts();
    // The directory list has to be complete before Start sets the flow going.
    flow_->BuildDirectoryList();
    flow_->Start();
    return TRUE;
}

void CUpgradeReplacerDlg::ApplyLookAndTexts()
{
    const ProfileFile* settings = settings_.get();
    SuiteLook::ApplyColors(*this);
    SetCaption(LangStrings::LoadText(settings, "IDS_LIVE_CAPTION", IDS_LIVE_CAPTION));
    SetDlgItemText(IDC_REBOOT_TEXT, LangStrings::LoadText(settings, "IDS_MUST_REBOOT", IDS_MUST_REBOOT));
    okButton_.SetWindowText(LangStrings::LoadText(settings, "IDS_OK", IDS_OK));
    cancelButton_.SetWindowText(LangStrings::LoadText(settings, "IDS_CANCEL", IDS_CANCEL));
    okButton_.SetIcon(IDI_BUTTON);
    cancelButton_.SetIcon(IDI_BUTTON);
    okButton_.Invalidate();
    cancelButton_.Invalidate();
}

LRESULT CUpgradeReplacerDlg::OnTimer(WPARAM wParam, LPARAM)
{
    // The flow says whether the timer was one of its own; others get the default handling.
    if (flow_->OnTimer(static_cast<UINT_PTR>(wParam)))
        return 0;
    return Default();
}

LRESULT CUpgradeReplacerDlg::OnSignalIn(WPARAM wParam, LPARAM)
{
    flow_->OnSignalIn(static_cast<DWORD>(wParam));
    return 0;
}

LRESULT CUpgradeReplacerDlg::OnEraseBkgnd(WPARAM wParam, LPARAM lParam)
{
    if (hidden_ == 0)
        return CSkinnedDialog::OnEraseBkgnd(wParam, lParam);
    // The modal run shows the dialog; it goes again before anything is drawn.
    SetWindowPos(HWND_BOTTOM, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_HIDEWINDOW);
    // TRUE tells Windows that the background is done, so it does not erase it itself.
    return TRUE;
}

HWND CUpgradeReplacerDlg::FlowWindow() const { return m_hWnd; }

void CUpgradeReplacerDlg::ShowRebootPrompt()
{
    // Cleared before the window is shown: showing it brings WM_ERASEBKGND, and OnEraseBkgnd would
    // hide the prompt again while the flag is still 1. From here on OnOK and OnCancel also take
    // effect.
    hidden_ = 0;
    SetWindowPos(HWND_TOPMOST, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_SHOWWINDOW);
}

void CUpgradeReplacerDlg::EndRun(int result) { EndDialog(result); }

// While the dialog is hidden no user can have answered: an Enter, an IDOK or
// IDCANCEL from any process, or a close request would otherwise restart
// Windows without a prompt, or end the run with the modules left down.
void CUpgradeReplacerDlg::OnOK()
{
    if (hidden_ != 0) {
        TraceLog::Write("FERNIX: OK while hidden, ignored");
        return;
    }
    // The prompt disappears first, so it does not stand on the screen while Windows shuts down.
    ShowWindow(SW_HIDE);
    RebootWindows();
    EndDialog(IDOK);
}

void CUpgradeReplacerDlg::OnCancel()
{
    if (hidden_ != 0) {
        TraceLog::Write("FERNIX: Cancel while hidden, ignored");
        return;
    }
    EndDialog(IDCANCEL);
}

// Enables the shutdown privilege in the process's own token where the system needs it, then asks
// for the restart. On Windows 9x the token part is skipped altogether.
void CUpgradeReplacerDlg::RebootWindows()
{
    // Windows NT restarts only for a process that holds the shutdown privilege.
    if (values_.windowsNt) {
        HANDLE rawToken = nullptr;
        if (OpenProcessToken(GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY, &rawToken)) {
            ScopedHandle token(rawToken);
            TOKEN_PRIVILEGES privileges = {};
            // The privilege's number is looked up by name because it is local to the machine and
            // may differ between starts. TOKEN_PRIVILEGES has room for just one entry, which is
            // what PrivilegeCount says.
            if (LookupPrivilegeValueA(nullptr, "SeShutdownPrivilege", &privileges.Privileges[0].Luid)) {
                privileges.PrivilegeCount = 1;
                privileges.Privileges[0].Attributes = SE_PRIVILEGE_ENABLED;
                AdjustTokenPrivileges(token.Get(), FALSE, &privileges, 0, nullptr, nullptr);
            }
        }
    }
    ExitWindowsEx(EWX_REBOOT, 0);
}

int CUpgradeReplacerDlg::SaveLastUpdated()
{
    // Truncated to 32 bits, as the settings file has always stored it.
    const int now = static_cast<int>(std::time(nullptr));
    // Releasing the settings after saving makes a second call do nothing, so the destructor may
    // follow an explicit call without writing twice. Without settings nothing is written, yet the
    // result is still 1.
    if (settings_) {
        ProfileFile::SetValue(settings_.get(), "Settings", "LastUpdatedSec", &now, "%d");
        ProfileFile::Save(settings_.get());
        settings_.reset();
    }
    return 1;
}

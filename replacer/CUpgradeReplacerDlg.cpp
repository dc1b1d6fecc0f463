#include "CUpgradeReplacerDlg.h"
#include <SuiteLook.h>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <CDataExchange.h>
#include <CWinApp.h>
#include <LangStrings.h>
#include <ProgramFolder.h>
#include <TraceLog.h>
#include "ConsoleAutoStart.h"
#include "ReplacerMessages.h"
#include "ScopedHandle.h"
#include "resource.h"

namespace {


bool IsWindowsNt()
{
    OSVERSIONINFOA version = {};
    version.dwOSVersionInfoSize = sizeof(version);
    return GetVersionExA(&version) && version.dwPlatformId == VER_PLATFORM_WIN32_NT;
}

}  // namespace

const MessageEntry CUpgradeReplacerDlg::messageEntries[] = {
    OnMessage(WM_TIMER, &CUpgradeReplacerDlg::OnTimer),
    OnRegistered(&ReplacerMessages::SignalIn, &CUpgradeReplacerDlg::OnSignalIn),
    OnMessage(WM_ERASEBKGND, &CUpgradeReplacerDlg::OnEraseBkgnd),
};
const MessageMap CUpgradeReplacerDlg::messageMap =
    MakeMessageMap(&CSkinnedDialog::messageMap, CUpgradeReplacerDlg::messageEntries);
const MessageMap* CUpgradeReplacerDlg::GetMessageMap() const { return &messageMap; }

CUpgradeReplacerDlg::CUpgradeReplacerDlg(const char* commandLine, const ReplacerTimings& timings)
    : CSkinnedDialog(IDD_UPGRADEREPLACER_DIALOG),
      icon_(static_cast<HICON>(LoadImageA(CWinApp::GetResourceHandle(), MAKEINTRESOURCEA(IDR_MAINFRAME),
                                          IMAGE_ICON, GetSystemMetrics(SM_CXSMICON),
                                          GetSystemMetrics(SM_CYSMICON), 0))),
      hidden_(1),
      windowsNt_(IsWindowsNt()),
      settingsPath_(),
      programFolder_()
{
    std::snprintf(programFolder_, sizeof(programFolder_), "%s", ProgramFolder().c_str());

    ReplacerFlow::Setup setup;
    setup.options = ReplacerOptions::Parse(commandLine);
    if (!setup.options.showPrompt)
        TraceLog::Write("FERNIX: bUI = false");
    setup.windowsNt = windowsNt_;

    // A settings path that does not fit would name another file; then there are no settings.
    const int needed = std::snprintf(settingsPath_, sizeof(settingsPath_), "%slive.ini", programFolder_);
    if (programFolder_[0] != '\0' && needed > 0 && static_cast<size_t>(needed) < sizeof(settingsPath_))
        settings_.reset(ProfileFile::Load(settingsPath_));
    else
        settingsPath_[0] = '\0';

    setup.settings = settings_.get();
    setup.programFolder = programFolder_;
    setup.timings = timings;
    flow_.reset(new ReplacerFlow(*this, setup));

    ConsoleAutoStart::MoveToRun();
}

CUpgradeReplacerDlg::~CUpgradeReplacerDlg()
{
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
    return TRUE;
}

HWND CUpgradeReplacerDlg::FlowWindow() const { return m_hWnd; }

void CUpgradeReplacerDlg::ShowRebootPrompt()
{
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

void CUpgradeReplacerDlg::RebootWindows()
{
    // Windows NT restarts only for a process that holds the shutdown privilege.
    if (windowsNt_) {
        HANDLE rawToken = nullptr;
        if (OpenProcessToken(GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY, &rawToken)) {
            ScopedHandle token(rawToken);
            TOKEN_PRIVILEGES privileges = {};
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
    if (settings_) {
        ProfileFile::SetValue(settings_.get(), "Settings", "LastUpdatedSec", &now, "%d");
        ProfileFile::Save(settings_.get());
        settings_.reset();
    }
    return 1;
}

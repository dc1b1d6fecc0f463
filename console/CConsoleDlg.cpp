#include "CConsoleDlg.h"
#include <TraceLog.h>
#include "CConsoleApp.h"
#include "ConsoleMessages.h"
#include "SignalSender.h"
#include "resource.h"

namespace {
const char kRunKey[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Run";
const char kAutoStartValue[] = "Tolvane";
const UINT kAnswerTimeout = 2000;
}

const MessageEntry CConsoleDlg::messageEntries[] = {
    OnRegistered(&WM_TOLVANE_FIND_CONSOLE, &CConsoleDlg::OnFindConsole),
    OnRegistered(&WM_QX_SIGNAL_OUT, &CConsoleDlg::OnSignalOut),
    OnMessage(WM_CONSOLE_SIGNAL, &CConsoleDlg::OnConsoleSignal),
    OnMessage(WM_CLOSE, &CConsoleDlg::OnClose),
};
const MessageMap CConsoleDlg::messageMap = MakeMessageMap(&CDialog::messageMap, CConsoleDlg::messageEntries);
const MessageMap* CConsoleDlg::GetMessageMap() const { return &messageMap; }

CConsoleDlg::CConsoleDlg()
    : CDialog(IDD_CONSOLE),
      settings_(ProfileFile::Load(CConsoleApp::Instance().SettingsPath())),
      dispatcher_(*this),
      largeIcon_(nullptr),
      trayMenuEnabled_(1),
      helpSection_(-1)
{
}

CConsoleDlg::~CConsoleDlg()
{
    CConsoleApp::Instance().SetMainDialog(nullptr);
    if (largeIcon_) DestroyIcon(largeIcon_);
}

BOOL CConsoleDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    largeIcon_ = static_cast<HICON>(LoadImageA(CWinApp::GetResourceHandle(), MAKEINTRESOURCEA(IDI_CONSOLE),
                                               IMAGE_ICON, 0, 0, LR_DEFAULTSIZE));
    SetIcon(largeIcon_, TRUE);
    SetIcon(largeIcon_, FALSE);
    CConsoleApp::Instance().SetMainDialog(this);
    SetWindowText(CConsoleApp::Instance().ProductName());
    return TRUE;
}

BOOL CConsoleDlg::PreTranslateMessage(MSG* msg)
{
    // The main window cannot be ended from the keyboard.
    if (msg->message == WM_KEYDOWN && (msg->wParam == VK_ESCAPE || msg->wParam == VK_RETURN)) return TRUE;
    return CDialog::PreTranslateMessage(msg);
}

int CConsoleDlg::DispatchSignal(int code, intptr_t data, bool trustedCaller)
{
    return dispatcher_.Dispatch(code, data, trustedCaller);
}

LRESULT CConsoleDlg::OnFindConsole(WPARAM, LPARAM) { return WM_TOLVANE_FIND_CONSOLE; }

LRESULT CConsoleDlg::OnSignalOut(WPARAM askerWord, LPARAM)
{
    // The answer is sent, so the asker has recorded it before the console ends;
    // but only to one real window, and never long enough for a hung asker to
    // freeze the console.
    HWND asker = reinterpret_cast<HWND>(askerWord);
    if (asker != HWND_BROADCAST && ::IsWindow(asker)) {
        DWORD_PTR ignored = 0;
        ::SendMessageTimeoutA(asker, WM_QX_SIGNAL_IN, GetCurrentProcessId(), 0, SMTO_BLOCK | SMTO_ABORTIFHUNG,
                              kAnswerTimeout, &ignored);
    }
    PostMessage(WM_CLOSE);
    return 0;
}

LRESULT CConsoleDlg::OnConsoleSignal(WPARAM code, LPARAM data)
{
    // Only the codes that carry an address need to know who sent them.
    const bool trusted = SignalDispatcher::IsAddressCode(static_cast<int>(code)) &&
                         SignalSender::CurrentIsOwnThread(CurrentMessageWasPosted());
    return DispatchSignal(static_cast<int>(code), static_cast<intptr_t>(data), trusted);
}

LRESULT CConsoleDlg::OnClose(WPARAM, LPARAM)
{
    TraceLog::Write("TOLVANE: closing all popup dialogs");
    DispatchSignal(10, 2, true);
    return Default();
}

int CConsoleDlg::PluginCount() const { return 0; }
int CConsoleDlg::CallPlugin(int, int, intptr_t) { return 0; }
void CConsoleDlg::SetTrayMenuEnabled(int value) { trayMenuEnabled_ = value; }
void CConsoleDlg::ShowHelpSection(int section) { helpSection_ = section; }

bool CConsoleDlg::ReadBackupSize(int* value)
{
    return ProfileFile::GetValue(settings_.get(), "Settings", "BackupSize", value, sizeof(*value), "%d") == 1;
}

void CConsoleDlg::SetAutoStart(bool on)
{
    HKEY key = nullptr;
    if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, kRunKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr) !=
        ERROR_SUCCESS) {
        return;
    }
    if (on) {
        char path[MAX_PATH] = "";
        char shortPath[MAX_PATH] = "";
        DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
        DWORD shortLength = length && length < MAX_PATH ? GetShortPathNameA(path, shortPath, MAX_PATH) : 0;
        if (shortLength && shortLength < MAX_PATH) {
            RegSetValueExA(key, kAutoStartValue, 0, REG_SZ, reinterpret_cast<const BYTE*>(shortPath),
                           shortLength + 1);
        }
    } else {
        RegDeleteValueA(key, kAutoStartValue);
    }
    RegCloseKey(key);
}

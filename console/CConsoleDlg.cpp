#include "CConsoleDlg.h"
#include <SuiteLook.h>
#include <CDataExchange.h>
#include <CWinApp.h>
#include <LangStrings.h>
#include <TraceLog.h>
#include "AutoStartValue.h"
#include "CConfirmDlg.h"
#include "CTethraWaitDlg.h"
#include "ConsoleMessages.h"
#include "NewsPopupStarter.h"
#include "SignalSender.h"
#include "WindowPlacementStore.h"
#include "resource.h"

namespace {

const UINT kAnswerTimeout = 2000;
// Starts the news popup once the main window has painted: a timer message comes
// after every paint the start queued.
const UINT_PTR kNewsTimer = 2;

double CounterNow()
{
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    return static_cast<double>(now.QuadPart);
}

// Read while the runtime starts, when every module the program imports has loaded.
const double modulesLoaded = CounterNow();

// At trace level 2, where the start's time goes: one line at each step with the
// performance counter, which a benchmark holds against its own reading from
// just before it created the process. The step is also looked up as a global
// atom, a request that names it in a log of the system's requests, so that a
// benchmark can count the requests of each step; the lookup changes nothing.
void TraceStartStep(const char* step, double counter = CounterNow())
{
    if (TraceLog::GetLevel() < 2) return;
    TraceLog::Write("TOLVANE: start: %s at %.0f", step, counter);
    GlobalFindAtomA(step);
}

CConsoleDlg* activeConsole = nullptr;

}  // namespace

const MessageEntry CConsoleDlg::messageEntries[] = {
    OnRegistered(&WM_TOLVANE_FIND_CONSOLE, &CConsoleDlg::OnFindConsole),
    OnRegistered(&WM_QX_SIGNAL_OUT, &CConsoleDlg::OnSignalOut),
    OnRegistered(&WM_TASKBAR_CREATED, &CConsoleDlg::OnTaskbarCreated),
    OnMessage(WM_CONSOLE_SIGNAL, &CConsoleDlg::OnConsoleSignal),
    OnMessage(WM_TRAY_MENU_TEXTS, &CConsoleDlg::OnTrayMenuTexts),
    OnMessage(WM_CLOSE, &CConsoleDlg::OnClose),
    OnMessage(WM_DESTROY, &CConsoleDlg::OnDestroy),
    OnMessage(WM_PAINT, &CConsoleDlg::OnPaint),
    OnMessage(WM_ERASEBKGND, &CConsoleDlg::OnEraseBkgnd),
    OnMessage(WM_WINDOWPOSCHANGING, &CConsoleDlg::OnWindowPosChanging),
    OnMessage(WM_QUERYDRAGICON, &CConsoleDlg::OnQueryDragIcon),
    OnMessage(WM_QUERYENDSESSION, &CConsoleDlg::OnQueryEndSession),
    OnMessage(WM_TIMER, &CConsoleDlg::OnTimer),
    OnCommand(ID_TRAY_SHOW, &CConsoleDlg::OnShow),
    OnCommand(ID_TRAY_CLOSE, &CConsoleDlg::OnMinimizeToTray),
    OnCommand(IDC_BTN_MINIMIZE, &CConsoleDlg::OnMinimizeToTray),
    OnCommand(ID_TRAY_EXIT, &CConsoleDlg::OnExit),
    OnCommandRange(IDC_TAB_FIRST, IDC_TAB_LAST, &CConsoleDlg::OnTab),
    OnCommand(IDC_BTN_HELP, &CConsoleDlg::OnHelpFile),
    OnCommand(IDC_HELP_NEXT, &CConsoleDlg::OnNextHelpPage),
    OnCommand(IDC_HELP_PREVIOUS, &CConsoleDlg::OnPreviousHelpPage),
    OnCommand(IDC_HELP_MORE, &CConsoleDlg::OnMoreHelp),
};
const MessageMap CConsoleDlg::messageMap = MakeMessageMap(&CSkinnedDialog::messageMap, CConsoleDlg::messageEntries);
const MessageMap* CConsoleDlg::GetMessageMap() const { return &messageMap; }

CConsoleDlg::CConsoleDlg(const ConsoleValues& values)
    : CSkinnedDialog(IDD_CONSOLE),
      values_(values),
      settings_(ProfileFile::Load(values.settingsPath)),
      smallIcon_(static_cast<HICON>(
          LoadImageA(CWinApp::GetResourceHandle(), MAKEINTRESOURCEA(IDI_CONSOLE), IMAGE_ICON, 16, 16, 0))),
      largeIcon_(nullptr),
      hidden_(0),
      serviceWait_(nullptr),
      tray_(*this),
      helpPanel_(*this, values_.programFolder, settings_.get())
{
}

CConsoleDlg::~CConsoleDlg()
{
    if (activeConsole == this) activeConsole = nullptr;
    if (largeIcon_) DestroyIcon(largeIcon_);
    if (smallIcon_) DestroyIcon(smallIcon_);
}

CConsoleDlg* CConsoleDlg::Active() { return activeConsole; }

void CConsoleDlg::DoDataExchange(CDataExchange* dx)
{
    CSkinnedDialog::DoDataExchange(dx);
    DDX_Control(dx, IDC_BTN_HELP, helpButton_);
    DDX_Control(dx, IDC_BTN_MINIMIZE, minimizeButton_);
    helpPanel_.Exchange(dx);
}

CString CConsoleDlg::Text(const char* key, UINT stringId) const
{
    return LangStrings::LoadText(settings_.get(), key, stringId);
}

int CConsoleDlg::ReadSetting(const char* key) const
{
    int value = 0;
    ProfileFile::GetValue(settings_.get(), "Settings", key, &value, sizeof(value), "%d");
    return value;
}

BOOL CConsoleDlg::OnInitDialog()
{
    TraceStartStep("modules loaded", modulesLoaded);
    TraceStartStep("main window initialising");
    CSkinnedDialog::OnInitDialog();
    largeIcon_ = static_cast<HICON>(LoadImageA(CWinApp::GetResourceHandle(), MAKEINTRESOURCEA(IDI_CONSOLE),
                                               IMAGE_ICON, 0, 0, LR_DEFAULTSIZE));
    SetIcon(largeIcon_, TRUE);
    SetIcon(largeIcon_, FALSE);
    activeConsole = this;

    hidden_ = ReadSetting("AutoMin");
    WindowPlacementStore(values_.placementProfile).Restore(*this);

    if (!WaitForServices()) {
        EndDialog(IDCANCEL);
        return FALSE;
    }
    TraceStartStep("services answered");
    SetUpFrame();
    TraceStartStep("frame set up");
    LoadPlugins();
    TraceStartStep("plug-ins loaded");
    CreateTrayIcon(WM_TRAY_NOTIFY);
    TraceStartStep("tray icon made");
    hidden_ = ReadSetting("AutoMin");
    StartNewsPopupUnlessFirstTime();
    SetTimer(kShowTimer, kShowTimerPeriod);
    return TRUE;
}

bool CConsoleDlg::WaitForServices()
{
    // Services that answer already need no dialog: it would only be made and ended unseen.
    if (CTethraWaitDlg::ServicesAnswerNow()) return true;
    CTethraWaitDlg wait;
    wait.SetTexts(Text("IDS_STC_BTNABORT", IDS_STC_BTNABORT), Text("IDS_STC_WAITFORTETHRA", IDS_STC_WAITFORTETHRA));
    serviceWait_ = &wait;
    const INT_PTR result = wait.DoModal();
    serviceWait_ = nullptr;
    return result != IDCANCEL;
}

void CConsoleDlg::SetUpFrame()
{
    SetBackgroundBitmap(IDB_BACKGROUND, Tiled);
    SuiteLook::ApplyColors(*this);
    SetCaption("");
    SetWindowText(values_.productName);
    SetUpFrameButton(minimizeButton_, IDI_BTN_MINIMIZE, "IDS_BTN_CLOSE", IDS_BTN_CLOSE);
    SetUpFrameButton(helpButton_, IDI_BTN_HELP, "IDS_BTN_HELP", IDS_BTN_HELP);
    helpPanel_.SetUpControls();
}

void CConsoleDlg::SetUpFrameButton(CIconButton& button, UINT iconId, const char* textKey, UINT stringId)
{
    // White on the caption bar's red, like the caption text.
    button.SetIcon(iconId, 0);
    button.SetTooltipText(Text(textKey, stringId), TRUE);
    button.SetStyle("MS Sans Serif", 0, FALSE, FALSE, FALSE, SuiteLook::kCaptionText, SuiteLook::kCaptionText,
                    SuiteLook::kCaptionText, SuiteLook::kCaptionBar, SuiteLook::kCaptionBar, TRUE,
                    FALSE, 0, TRUE);
}

void CConsoleDlg::LoadPlugins()
{
    PluginStartInfo start = {values_.programFolder, nullptr, values_.traceLevel, &ConsoleCallback};
    plugins_.LoadPlugins(settings_.get(), start);
    plugins_.CreatePluginPages(*this);
    plugins_.SelectPlugin(0);
}

void CConsoleDlg::CreateTrayIcon(UINT callbackMessage)
{
    tray_.Create(nullptr, callbackMessage, values_.productName, smallIcon_, IDR_TRAY_MENU);
    tray_.SetMenuDefaultItem(0, TRUE);
}

void CConsoleDlg::StartNewsPopupUnlessFirstTime()
{
    if (!settings_) return;
    if (ReadSetting("FirstTime") != 1) {
        SetTimer(kNewsTimer, 1);
        return;
    }
    // The first start after installation: the popup waits for the next start.
    // The profile in memory was read before the service wait, which may have
    // lasted long; other programs may have written the file since. So the file
    // is read again now and only "FirstTime" changes in it.
    const int notAnyMore = 0;
    ProfileFile::SetValue(settings_.get(), "Settings", "FirstTime", &notAnyMore, "%d");
    ProfilePtr current(ProfileFile::Load(values_.settingsPath));
    if (!current) return;
    ProfileFile::SetValue(current.get(), "Settings", "FirstTime", &notAnyMore, "%d");
    ProfileFile::Save(current.get());
}

BOOL CConsoleDlg::PreTranslateMessage(MSG* msg)
{
    // The main window cannot be ended from the keyboard.
    if (msg->message == WM_KEYDOWN && (msg->wParam == VK_ESCAPE || msg->wParam == VK_RETURN)) return TRUE;
    return CSkinnedDialog::PreTranslateMessage(msg);
}

int CConsoleDlg::DispatchSignal(int code, intptr_t data, bool trustedCaller)
{
    return SignalDispatcher(*this).Dispatch(code, data, trustedCaller);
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
    const bool trusted = ConsoleSignal::DataIsAddress(static_cast<int>(code)) &&
                         SignalSender::CurrentIsOwnThread(CurrentMessageWasPosted());
    return DispatchSignal(static_cast<int>(code), static_cast<intptr_t>(data), trusted);
}

LRESULT CConsoleDlg::OnClose(WPARAM, LPARAM)
{
    TraceLog::Write("TOLVANE: closing all popup dialogs");
    DispatchSignal(ConsoleSignal::ClosePopupsOrTrayMenu, ConsoleSignal::kClosePopups, true);
    // A close request ("QX_SIGNAL_OUT", log-off) during the service wait ends the
    // wait as giving up does: no plug-in is loaded and no news popup started,
    // and a replacer waiting for this process is not kept waiting.
    if (serviceWait_ != nullptr) serviceWait_->EndDialog(IDCANCEL);
    return Default();
}

LRESULT CConsoleDlg::OnDestroy(WPARAM, LPARAM)
{
    plugins_.UnloadPlugins();
    WindowPlacementStore(values_.placementProfile).Save(*this);
    tray_.RemoveIcon();
    tray_.DestroyWindow();
    return Default();
}

LRESULT CConsoleDlg::OnPaint(WPARAM, LPARAM)
{
    static bool painted = false;
    if (!painted) {
        painted = true;
        TraceStartStep("first paint");
    }
    return SuiteLook::PaintMinimized(*this, smallIcon_) ? 0 : Default();
}

LRESULT CConsoleDlg::OnEraseBkgnd(WPARAM wParam, LPARAM lParam)
{
    if (hidden_ != 0) {
        ShowWindow(SW_HIDE);
        return TRUE;
    }
    return CSkinnedDialog::OnEraseBkgnd(wParam, lParam);
}

LRESULT CConsoleDlg::OnWindowPosChanging(WPARAM, LPARAM lParam)
{
    // Started hidden, the window never shows itself, not even for one frame;
    // "Show" clears the flag first.
    auto position = reinterpret_cast<WINDOWPOS*>(lParam);
    if (hidden_ != 0 && position) position->flags &= ~SWP_SHOWWINDOW;
    return Default();
}

LRESULT CConsoleDlg::OnQueryDragIcon(WPARAM, LPARAM) { return reinterpret_cast<LRESULT>(smallIcon_); }

LRESULT CConsoleDlg::OnQueryEndSession(WPARAM, LPARAM)
{
    if (!Default()) return FALSE;
    PostMessage(WM_CLOSE);
    return TRUE;
}

LRESULT CConsoleDlg::OnTimer(WPARAM timer, LPARAM)
{
    if (timer == kShowTimer) hidden_ = 0;
    if (timer == kNewsTimer) {
        KillTimer(kNewsTimer);
        NewsPopupStarter::Start(values_.programFolder);
    }
    return Default();
}

LRESULT CConsoleDlg::OnShow(WPARAM, LPARAM)
{
    hidden_ = 0;
    ShowWindow(SW_RESTORE);
    ShowWindow(SW_SHOW);
    SetForegroundWindow();
    return 0;
}

LRESULT CConsoleDlg::OnMinimizeToTray(WPARAM, LPARAM)
{
    ShowWindow(SW_MINIMIZE);
    ShowWindow(SW_HIDE);
    return 0;
}

LRESULT CConsoleDlg::OnExit(WPARAM, LPARAM)
{
    CConfirmDlg question;
    question.SetTexts(Text("IDS_EXIT_CAPTION", IDS_EXIT_CAPTION), Text("IDS_EXIT_MSG", IDS_EXIT_MSG),
                      Text("IDS_YES", IDS_YES), Text("IDS_NO", IDS_NO));
    if (question.DoModal() == IDOK) PostMessage(WM_CLOSE);
    return 0;
}

LRESULT CConsoleDlg::OnTab(WPARAM wParam, LPARAM)
{
    plugins_.SelectPlugin(LOWORD(wParam) - IDC_TAB_FIRST);
    return 0;
}

LRESULT CConsoleDlg::OnTrayMenuTexts(WPARAM popupMenu, LPARAM)
{
    // Only the tray's own request, sent while it opens its menu: a menu handle
    // that another thread or process names is left as it is.
    HMENU popup = reinterpret_cast<HMENU>(popupMenu);
    if (!popup || popup != tray_.MenuBeingFilled()) return 0;
    const struct {
        UINT command;
        const char* key;
        UINT stringId;
    } items[] = {
        {ID_TRAY_SHOW, "IDS_TRAY_SHOW", IDS_TRAY_SHOW},
        {ID_TRAY_CLOSE, "IDS_TRAY_CLOSE", IDS_TRAY_CLOSE},
        {ID_TRAY_EXIT, "IDS_TRAY_EXIT", IDS_TRAY_EXIT},
    };
    for (const auto& item : items) {
        ModifyMenuA(popup, item.command, MF_BYCOMMAND | MF_STRING, item.command, Text(item.key, item.stringId));
    }
    return 1;
}

LRESULT CConsoleDlg::OnTaskbarCreated(WPARAM, LPARAM)
{
    // The shell forgot the icon when it restarted; a message without a restart
    // must not leave a second icon either.
    tray_.RemoveIcon();
    tray_.DestroyWindow();
    CreateTrayIcon(WM_TRAY_NOTIFY_AGAIN);
    return 0;
}

int CConsoleDlg::PluginCount() const { return plugins_.Count(); }
int CConsoleDlg::CallPlugin(int index, int code, intptr_t data) { return plugins_.Call(index, code, data); }
void CConsoleDlg::SetTrayMenuEnabled(int value) { tray_.SetMenuEnabled(value); }
void CConsoleDlg::ShowHelpSection(int section) { helpPanel_.ShowSection(section); }

void CConsoleDlg::WinHelp(DWORD_PTR, UINT) { helpPanel_.OpenHelpFile(); }

LRESULT CConsoleDlg::OnHelpFile(WPARAM, LPARAM)
{
    helpPanel_.OpenHelpFile();
    return 0;
}

LRESULT CConsoleDlg::OnNextHelpPage(WPARAM, LPARAM)
{
    helpPanel_.NextPage();
    return 0;
}

LRESULT CConsoleDlg::OnPreviousHelpPage(WPARAM, LPARAM)
{
    helpPanel_.PreviousPage();
    return 0;
}

LRESULT CConsoleDlg::OnMoreHelp(WPARAM, LPARAM)
{
    helpPanel_.MoreHelp();
    return 0;
}

bool CConsoleDlg::ReadBackupSize(int* value)
{
    return ProfileFile::GetValue(settings_.get(), "Settings", "BackupSize", value, sizeof(*value), "%d") == 1;
}

void CConsoleDlg::SetAutoStart(bool on) { AutoStartValue::Set(on); }

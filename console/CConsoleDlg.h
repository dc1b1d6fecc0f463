#pragma once
#include <CIconButton.h>
#include <CSkinnedDialog.h>
#include <ProfileFile.h>
#include "CSystemTray.h"
#include "ConsoleValues.h"
#include "HelpPanel.h"
#include "PluginHost.h"
#include "SignalDispatcher.h"

class CTethraWaitDlg;

// The console's main window, run modally for the life of the process: it
// waits for the services, hosts the plug-ins' pages behind their tabs, lives
// in the notification area and is the meeting point of the suite's signals
// (registered messages from other modules, WM_CONSOLE_SIGNAL and
// ConsoleCallback all end in its dispatcher).
class CConsoleDlg : public CSkinnedDialog, private SignalDispatcher::Host {
public:
    static const UINT_PTR kShowTimer = 1;
    static const UINT kShowTimerPeriod = 1000;

    explicit CConsoleDlg(const ConsoleValues& values);
    ~CConsoleDlg() override;

    // The main window ConsoleCallback reaches: from its initialisation until
    // it is destroyed; nullptr otherwise.
    static CConsoleDlg* Active();

    // The framework's help request (F1): opens the help file, whatever is asked.
    void WinHelp(DWORD_PTR data, UINT command = HELP_CONTEXT) override;
    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* msg) override;

    int DispatchSignal(int code, intptr_t data, bool trustedCaller);
    const ProfileFile* Settings() const { return settings_.get(); }
    const PluginHost& Plugins() const { return plugins_; }
    const CSystemTray& Tray() const { return tray_; }

protected:
    void DoDataExchange(CDataExchange* dx) override;

    LRESULT OnFindConsole(WPARAM wParam, LPARAM lParam);
    LRESULT OnSignalOut(WPARAM wParam, LPARAM lParam);
    LRESULT OnConsoleSignal(WPARAM wParam, LPARAM lParam);
    LRESULT OnClose(WPARAM wParam, LPARAM lParam);
    LRESULT OnDestroy(WPARAM wParam, LPARAM lParam);
    LRESULT OnPaint(WPARAM wParam, LPARAM lParam);
    LRESULT OnEraseBkgnd(WPARAM wParam, LPARAM lParam);
    LRESULT OnWindowPosChanging(WPARAM wParam, LPARAM lParam);
    LRESULT OnQueryDragIcon(WPARAM wParam, LPARAM lParam);
    LRESULT OnQueryEndSession(WPARAM wParam, LPARAM lParam);
    LRESULT OnTimer(WPARAM wParam, LPARAM lParam);
    LRESULT OnShow(WPARAM wParam, LPARAM lParam);
    LRESULT OnMinimizeToTray(WPARAM wParam, LPARAM lParam);
    LRESULT OnExit(WPARAM wParam, LPARAM lParam);
    LRESULT OnTab(WPARAM wParam, LPARAM lParam);
    LRESULT OnTrayMenuTexts(WPARAM wParam, LPARAM lParam);
    LRESULT OnTaskbarCreated(WPARAM wParam, LPARAM lParam);
    LRESULT OnHelpFile(WPARAM wParam, LPARAM lParam);
    LRESULT OnNextHelpPage(WPARAM wParam, LPARAM lParam);
    LRESULT OnPreviousHelpPage(WPARAM wParam, LPARAM lParam);
    LRESULT OnMoreHelp(WPARAM wParam, LPARAM lParam);

    const MessageMap* GetMessageMap() const override;
    static const MessageEntry messageEntries[];
    static const MessageMap messageMap;

private:
    // SignalDispatcher::Host
    int PluginCount() const override;
    int CallPlugin(int index, int code, intptr_t data) override;
    void SetTrayMenuEnabled(int value) override;
    void ShowHelpSection(int section) override;
    bool ReadBackupSize(int* value) override;
    void SetAutoStart(bool on) override;

    CString Text(const char* key, UINT stringId) const;
    int ReadSetting(const char* key) const;
    // The service wait; false when the user gave up.
    bool WaitForServices();
    void SetUpFrame();
    void SetUpFrameButton(CIconButton& button, UINT iconId, const char* textKey, UINT stringId);
    void LoadPlugins();
    void CreateTrayIcon(UINT callbackMessage);
    void StartNewsPopupUnlessFirstTime();

    ConsoleValues values_;
    ProfilePtr settings_;
    HICON smallIcon_;
    HICON largeIcon_;
    PluginHost plugins_;
    int hidden_;
    // The service wait while it runs, so that a close request can end it.
    CTethraWaitDlg* serviceWait_;
    CSystemTray tray_;
    CIconButton helpButton_;
    CIconButton minimizeButton_;
    HelpPanel helpPanel_;
};

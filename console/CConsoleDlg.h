#pragma once
#include <CDialog.h>
#include <ProfileFile.h>
#include "SignalDispatcher.h"

// The console's main window, run modally for the life of the process. It is
// the meeting point of the suite's signals: registered messages from other
// modules, WM_CONSOLE_SIGNAL and ConsoleCallback all end in its dispatcher.
class CConsoleDlg : public CDialog, private SignalDispatcher::Host {
public:
    CConsoleDlg();
    ~CConsoleDlg() override;

    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* msg) override;

    int DispatchSignal(int code, intptr_t data, bool trustedCaller);
    const ProfileFile* Settings() const { return settings_.get(); }

protected:
    LRESULT OnFindConsole(WPARAM wParam, LPARAM lParam);
    LRESULT OnSignalOut(WPARAM wParam, LPARAM lParam);
    LRESULT OnConsoleSignal(WPARAM wParam, LPARAM lParam);
    LRESULT OnClose(WPARAM wParam, LPARAM lParam);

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

    ProfilePtr settings_;
    SignalDispatcher dispatcher_;
    HICON largeIcon_;
    int trayMenuEnabled_;
    int helpSection_;
};

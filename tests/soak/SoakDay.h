#pragma once
#include <windows.h>
#include <string>
#include "ConsoleInstall.h"

// A running console with three plug-in pages, the help panel filled, the real
// news popup it started and ombrix beside it in one scratch program folder,
// and one round of what a day brings to them, driven as the user and the
// other programs do.
class SoakDay {
public:
    static const int kPages = 3;
    // ombrix is a process of its own each time: opened and saved every this many rounds.
    static const int kOmbrixPeriod = 10;

    SoakDay() = default;
    SoakDay(const SoakDay&) = delete;
    SoakDay& operator=(const SoakDay&) = delete;

    // Sets up the folder and starts everything; "" when all runs, else what did not.
    std::string Start();
    // One round; "" when every step did what it should, else the first step that did not.
    std::string Round(int round);

    DWORD ConsoleId() { return install_.Console().Id(); }
    DWORD PopupId() const { return popupId_; }
    // Sends a signal to the console and answers its result.
    LRESULT Signal(int code, LPARAM data) const { return install_.Signal(code, data); }
    // tolvane.ini as it is now.
    std::string Settings() const { return install_.folder.Read("tolvane.ini"); }

private:
    std::string Signals(int round);
    std::string ChangeTab(int round);
    std::string PageHelp(int round);
    std::string ShowAndCloseNews(int round);
    std::string OpenAndCloseTrayMenu();
    std::string SaveOmbrix(int round);
    LRESULT Command(HWND window, int id) const;

    ConsoleInstall install_;
    HWND main_ = nullptr;
    HWND tray_ = nullptr;
    HWND popup_ = nullptr;
    DWORD popupId_ = 0;
};

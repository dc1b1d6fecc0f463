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
    // What takes long comes less often, so that ten thousand rounds take well under
    // an hour on a loaded machine: the news item every this many rounds, the tray
    // menu every this many, and ombrix, a process of its own each time, opened and
    // saved every this many.
    static const int kNewsPeriod = 4;
    static const int kTrayPeriod = 8;
    static const int kOmbrixPeriod = 100;

    SoakDay() = default;
    // The news popup outlives the console: it is ended here, so that no later test meets it.
    ~SoakDay();
    SoakDay(const SoakDay&) = delete;
    SoakDay& operator=(const SoakDay&) = delete;

    // Sets up the folder and starts everything; "" when all runs, else what did not.
    std::string Start();
    // One round; "" when every step did what it should, else the first step that did not.
    std::string Round(int round);

    DWORD ConsoleId() { return install_.Console().Id(); }
    DWORD PopupId() const { return popupId_; }
    HWND MainWindow() const { return main_; }
    // The time each step of the rounds took so far, for the log.
    std::string StepTimes() const;
    // Sends a signal to the console and answers its result.
    LRESULT Signal(int code, LPARAM data) const { return install_.Signal(code, data); }
    // tolvane.ini as it is now.
    std::string Settings() const { return install_.folder.Read("tolvane.ini"); }

    // The steps of a round, each alone; parts: SoakCodes::RoundPart bits.
    std::string PlayInConsole(int round, int parts);
    std::string ShowAndCloseNews(int round);
    std::string OpenAndCloseTrayMenu(int round);
    std::string SaveOmbrix(int round);

private:
    std::string PlayInConsole(int round);

    static const int kSteps = 4;
    double stepSeconds_[kSteps] = {};
    const char* stepNames_[kSteps] = {};

    ConsoleInstall install_;
    HWND main_ = nullptr;
    HWND tray_ = nullptr;
    HWND popup_ = nullptr;
    DWORD popupId_ = 0;
};

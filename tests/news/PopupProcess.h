#pragma once
#include <windows.h>
#include <string>
#include <ChildProcess.h>

class NewsInstall;

// The real pellow.exe of a scratch installation, running for one test and
// ended at destruction.
class PopupProcess {
public:
    // The popup's timers, as the program numbers them.
    static constexpr UINT_PTR kRecheck = 1;
    static constexpr UINT_PTR kFirstCheck = 2;
    static const char kTitle[];

    PopupProcess(const NewsInstall& install, const std::string& arguments = "-test",
                 const std::string& title = kTitle);
    ~PopupProcess();
    PopupProcess(const PopupProcess&) = delete;
    PopupProcess& operator=(const PopupProcess&) = delete;

    // The popup's dialog exists, has its title and waits for messages.
    bool Ready() const { return dialog_ != nullptr; }
    HWND Dialog() const { return dialog_; }
    HWND Item(int id) const { return GetDlgItem(dialog_, id); }
    ChildProcess& Process() { return process_; }

    // One check now, as when that timer's period is over: returns once the
    // popup has handled it.
    void Check(UINT_PTR timer) const;
    bool Visible() const { return IsWindowVisible(dialog_) != FALSE; }
    bool WaitVisible(DWORD timeout = 10000) const;
    // Waits for the process to end.
    bool WaitEnd(DWORD timeout = 10000) { return process_.Wait(timeout); }
    // Waits until what the popup shows on the screen stops changing.
    void WaitUntilSettled() const;

    RECT WindowRect() const;
    RECT ItemRect(int id) const;
    std::string ItemText(int id) const;

private:
    ChildProcess process_;
    HWND dialog_ = nullptr;
};

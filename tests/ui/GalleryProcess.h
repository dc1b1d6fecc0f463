#pragma once
#include <windows.h>
#include <string>
#include <vector>
#include "ChildProcess.h"

// The look gallery running in its own process for one test: started with the
// given command line at a fixed place, ready once its dialog is painted, and
// closed at destruction.
class GalleryProcess {
public:
    static const int kLeft = 120;
    static const int kTop = 80;

    explicit GalleryProcess(const std::string& arguments, const std::string& program = DefaultProgram());
    ~GalleryProcess();
    GalleryProcess(const GalleryProcess&) = delete;
    GalleryProcess& operator=(const GalleryProcess&) = delete;

    // The dialog was found and painted.
    bool Ready() const { return dialog_ != nullptr; }
    HWND Dialog() const { return dialog_; }
    HWND Item(int id) const { return GetDlgItem(dialog_, id); }
    // Client area of the dialog and window rectangle of a control, in screen coordinates.
    RECT Client() const;
    RECT ItemRect(int id) const;
    // Whether a screen point lies on one of the dialog's controls (where it
    // was when the gallery became ready).
    bool OnControl(POINT point) const;
    LRESULT Send(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
    // The gallery's description of the cursor it shows (GalleryMessages.h),
    // once it shows one or after a short wait.
    DWORD ShownCursor() const;
    // Waits until what the gallery shows stops changing.
    void WaitUntilSettled() const;

    static std::string BinFolder();
    static std::string DefaultProgram();

private:
    ChildProcess process_;
    HWND dialog_;
    std::vector<RECT> controls_;  // screen rectangles, taken once it is ready
};

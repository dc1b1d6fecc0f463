#pragma once
#include <CWinApp.h>
#include <ProfileFile.h>
#include "NewsPopupValues.h"

// pellow, the news popup: one copy at a time (found by its window title),
// whose whole run is the popup's modal dialog.
class CNewsApp : public CWinApp {
public:
    BOOL InitInstance() override;
    int ExitInstance() override;

    // "-test" anywhere in the command line, in exactly that case.
    static bool IsTestMode(const char* commandLine);

private:
    // Brings a running popup forward (restored when minimized); true when there is one.
    bool ActivateRunningPopup() const;

    NewsPopupValues values_;
    ProfilePtr texts_;
};

#pragma once
#include <CWinApp.h>

// ombrix, the reporting settings program: its whole run is the settings dialog.
class CReportingApp : public CWinApp {
public:
    BOOL InitInstance() override;

private:
    // The program folder followed by "tolvane.ini"; empty when that does not fit.
    static CString SettingsPath();
};

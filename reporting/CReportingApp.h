#pragma once
#include <CWinApp.h>
#include "ReportingValues.h"

// ombrix, the reporting settings program: its whole run is the settings dialog.
class CReportingApp : public CWinApp {
public:
    BOOL InitInstance() override;

private:
    // The settings path: the program folder followed by "tolvane.ini"; empty
    // without a folder or when that does not fit.
    static ReportingValues ComputeValues();
};

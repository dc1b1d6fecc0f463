#include "CUpgradeReplacerApp.h"
#include <SuiteNames.h>
#include <TraceLog.h>
#include "CUpgradeReplacerDlg.h"
#include "ReplacerPath.h"

namespace {

CUpgradeReplacerApp theApp;

}  // namespace

int CUpgradeReplacerApp::IsAlreadyRunning()
{
    return instanceMutex_.CreateAndTestRunning(SuiteNames::kReplacerMutex) ? 1 : 0;
}

BOOL CUpgradeReplacerApp::InitInstance()
{
    // Options match in any letter case.
    ReplacerPath::ToLower(m_lpCmdLine);
    TraceLog::SetLevel(1);
    TraceLog::Write("FERNIX: InitInstance");
    if (IsAlreadyRunning()) {
        TraceLog::Write("FERNIX: IsAlreadyRunning");
        return FALSE;
    }

    {
        CUpgradeReplacerDlg dialog(m_lpCmdLine);
        m_pMainWnd = &dialog;
        const INT_PTR nResponse = dialog.DoModal();
        TraceLog::Write("FERNX: nResponse is %d", static_cast<int>(nResponse));
        if (nResponse == IDOK)
            TraceLog::Write("FERNX: Dissmised with oK");
        else if (nResponse == IDCANCEL)
            TraceLog::Write("FERNX: Dissmised with Cancel");
        TraceLog::Write("FERNIX: ExitInstance");
        m_pMainWnd = nullptr;
        // The dialog's destructor writes "LastUpdatedSec".
    }
    return FALSE;
}

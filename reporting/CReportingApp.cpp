#include "CReportingApp.h"
#include <CControlSkinHook.h>
#include <ProgramFolder.h>
#include "CReportingDlg.h"

namespace {
CReportingApp theApp;
}

CString CReportingApp::SettingsPath()
{
    // Without a folder there are no settings.
    const std::string folder = ProgramFolder();
    if (folder.empty()) return CString();
    CString settings = CString(folder.c_str()) + "tolvane.ini";
    return settings.GetLength() < MAX_PATH ? settings : CString();
}

BOOL CReportingApp::InitInstance()
{
    CWinApp::InitInstance();
    CControlSkinHook::Install();
    CReportingDlg dialog(SettingsPath());
    m_pMainWnd = &dialog;
    dialog.DoModal();
    m_pMainWnd = nullptr;
    return FALSE;
}

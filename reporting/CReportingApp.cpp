#include "CReportingApp.h"
#include <cstring>
#include <CControlSkinHook.h>
#include "CReportingDlg.h"

namespace {
CReportingApp theApp;
}

CString CReportingApp::SettingsPath()
{
    // A cut path would name another file: then there are no settings.
    char path[MAX_PATH] = "";
    const DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return CString();
    char* slash = std::strrchr(path, '\\');
    if (!slash) return CString();
    slash[1] = '\0';
    CString settings = CString(path) + "tolvane.ini";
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

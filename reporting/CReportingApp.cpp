/*
 * Works out the settings path, runs the dialog on it and ends when the dialog closes.
 */
#include "CReportingApp.h"
#include <CControlSkinHook.h>
#include <PathJoin.h>
#include <ProgramFolder.h>
#include "CReportingDlg.h"

namespace {
CReportingApp theApp;
}

ReportingValues CReportingApp::ComputeValues()
{
    ReportingValues values;
    const std::string folder = ProgramFolder();
    if (!folder.empty()) PathJoin::Join(folder.c_str(), "tolvane.ini", values.settingsPath);
    return values;
}

BOOL CReportingApp::InitInstance()
{
    CWinApp::InitInstance();
    CControlSkinHook::Install();
    CReportingDlg dialog(ComputeValues());
    m_pMainWnd = &dialog;
    dialog.DoModal();
    // The dialog is a local object, so the pointer is cleared before it is destroyed.
    m_pMainWnd = nullptr;
    // FALSE keeps the framework from starting a message loop after the dialog.
    return FALSE;
}

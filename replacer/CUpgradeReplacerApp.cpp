/*
 * Carries a whole run of the replacer from start to exit. InitInstance lower-cases the command
 * line, makes sure no other instance runs, then builds the dialog from ComputeValues and stays in
 * DoModal until the flow or the user ends it.
 */
#include "CUpgradeReplacerApp.h"
#include <PathJoin.h>
#include <ProgramFolder.h>
#include <SuiteNames.h>
#include <TraceLog.h>
#include "CUpgradeReplacerDlg.h"
#include "ConsoleAutoStart.h"
#include "ReplacerPath.h"

namespace {

bool IsWindowsNt()
{
    // The size must be set before the call, or GetVersionExA refuses the structure. A failed call
    // counts as not NT.
    OSVERSIONINFOA version = {};
    version.dwOSVersionInfoSize = sizeof(version);
    return GetVersionExA(&version) && version.dwPlatformId == VER_PLATFORM_WIN32_NT;
}

}  // namespace

ReplacerValues CUpgradeReplacerApp::ComputeValues(const char* commandLine)
{
    // Both paths are joined only when the folder is known; an empty settingsPath later makes the
    // dialog run without settings.
    ReplacerValues values;
    values.options = ReplacerOptions::Parse(commandLine);
    if (!values.options.showPrompt)
        TraceLog::Write("FERNIX: bUI = false");
    values.windowsNt = IsWindowsNt();
    // Without a folder, or with a path that does not fit, there are no settings.
    if (PathJoin::Join(ProgramFolder().c_str(), "", values.programFolder) && values.programFolder[0] != '\0')
        PathJoin::Join(values.programFolder, "live.ini", values.settingsPath);
    return values;
}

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
    // Tested before the dialog exists, so a second start neither touches live.ini nor moves the
    // auto-start value.
    if (IsAlreadyRunning()) {
        TraceLog::Write("FERNIX: IsAlreadyRunning");
        return FALSE;
    }

    {
        CUpgradeReplacerDlg dialog(ComputeValues(m_lpCmdLine), timings_);
        // After live.ini is read, before the modules are asked to close.
        ConsoleAutoStart::MoveToRun();
        m_pMainWnd = &dialog;
        const INT_PTR nResponse = dialog.DoModal();
        TraceLog::Write("FERNX: nResponse is %d", static_cast<int>(nResponse));
        if (nResponse == IDOK)
            TraceLog::Write("FERNX: Dissmised with oK");
        else if (nResponse == IDCANCEL)
            TraceLog::Write("FERNX: Dissmised with Cancel");
        TraceLog::Write("FERNIX: ExitInstance");
        // Cleared while the dialog still exists; it is destroyed at the closing brace, and
        // m_pMainWnd must not point to it after that.
        m_pMainWnd = nullptr;
        // The dialog's destructor writes "LastUpdatedSec".
    }
    // DoModal ran its own message loop, so nothing is left to run.
    return FALSE;
}

#include "CConsoleApp.h"
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <CControlSkinHook.h>
#include <InstanceMutex.h>
#include <LangStrings.h>
#include <ProfileFile.h>
#include <TraceLog.h>
#include "CConsoleDlg.h"
#include "ConsoleFinder.h"
#include "resource.h"

namespace {
const char kInstanceMutex[] = "Global\\TOLVANE-829B0B98-A977-4C10-AAA1-67D5012442DD";
const char kRegistryKey[] = "Tresmark\\Haldrex";
const DWORD kStopWait = 10000;

CConsoleApp theApp;

void CopyBounded(char* target, size_t capacity, const char* text)
{
    snprintf(target, capacity, "%s", text ? text : "");
}
}  // namespace

CConsoleApp::CConsoleApp()
    : programFolder_(), settingsPath_(), productName_(), traceLevel_(0), stopRequested_(false),
      mainDialog_(nullptr)
{
}

CConsoleApp& CConsoleApp::Instance() { return theApp; }

void CConsoleApp::ReadCommandLine()
{
    char* commandLine = m_lpCmdLine ? m_lpCmdLine : const_cast<char*>("");
    CharLowerA(commandLine);
    if (const char* trace = strstr(commandLine, "/trace")) {
        traceLevel_ = trace[6] == ':' ? atoi(trace + 7) : 1;
        TraceLog::SetLevel(traceLevel_);
    }
    stopRequested_ = strstr(commandLine, "/stop") != nullptr;
}

void CConsoleApp::ComputePaths()
{
    char path[MAX_PATH] = "";
    DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return;  // no room for a usable folder
    if (char* slash = strrchr(path, '\\')) slash[1] = '\0';
    CopyBounded(programFolder_, sizeof(programFolder_), path);
    // A settings path that would not fit stays empty rather than naming another file.
    if (strlen(programFolder_) + strlen("tolvane.ini") < sizeof(settingsPath_)) {
        snprintf(settingsPath_, sizeof(settingsPath_), "%stolvane.ini", programFolder_);
    }
}

void CConsoleApp::ComputeProcessValues()
{
    ComputePaths();
    ReadProductName();
}

void CConsoleApp::ReadProductName()
{
    ProfilePtr settings(ProfileFile::Load(settingsPath_));
    if (settings && ProfileFile::GetValue(settings.get(), "Settings", "Product", productName_,
                                          sizeof(productName_), "%s") == 1) {
        return;
    }
    CopyBounded(productName_, sizeof(productName_),
                LangStrings::LoadText(settings.get(), "IDS_QX_DESKTOP", IDS_QX_DESKTOP));
}

BOOL CConsoleApp::InitInstance()
{
    ReadCommandLine();
    TraceLog::Write("TOLVANE: init instance");
    ComputeProcessValues();
    SetRegistryKey(kRegistryKey);

    // A stopping start only looks for a running console; creating the mutex, even
    // for a moment, would make a console starting meanwhile end as a second one.
    if (stopRequested_) {
        if (InstanceMutex::IsHeldElsewhere(kInstanceMutex)) HandOverToRunningConsole();
        return FALSE;
    }
    if (instanceMutex_.CreateAndTestRunning(kInstanceMutex)) {
        HandOverToRunningConsole();
        return FALSE;
    }

    // Flat frames for the standard controls of every dialog from here on.
    CControlSkinHook::Install();
    CConsoleDlg dialog;
    m_pMainWnd = &dialog;
    dialog.DoModal();
    m_pMainWnd = nullptr;
    return FALSE;
}

// Another console runs: "/stop" closes it, any other start brings it forward.
void CConsoleApp::HandOverToRunningConsole()
{
    HWND running = ConsoleFinder::Find();
    if (!running) {
        TraceLog::Write("TOLVANE: tolvane window not found");
        return;
    }
    if (stopRequested_) {
        ConsoleFinder::Stop(running, kStopWait);
    } else {
        ConsoleFinder::BringForward(running);
    }
    TraceLog::Write("TOLVANE: tolvane window found");
}

int CConsoleApp::ExitInstance()
{
    TraceLog::Write("TOLVANE: exit instance");
    return CWinApp::ExitInstance();
}

#include "CConsoleApp.h"
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <CControlSkinHook.h>
#include <InstanceMutex.h>
#include <LangStrings.h>
#include <PathJoin.h>
#include <ProgramFolder.h>
#include <ProfileFile.h>
#include <SuiteNames.h>
#include <TraceLog.h>
#include "CConsoleDlg.h"
#include "ConsoleFinder.h"
#include "resource.h"

namespace {
const char kRegistryKey[] = "Tresmark\\Haldrex";
const DWORD kStopWait = 10000;

CConsoleApp theApp;

void CopyBounded(char* target, size_t capacity, const char* text)
{
    snprintf(target, capacity, "%s", text ? text : "");
}

void ComputePaths(ConsoleValues* values)
{
    // No room for a usable folder, or a settings path that would not fit: they
    // stay empty rather than naming another file.
    if (!PathJoin::Join(ProgramFolder().c_str(), "", values->programFolder)) return;
    if (values->programFolder[0] != '\0')
        PathJoin::Join(values->programFolder, "tolvane.ini", values->settingsPath);
}

void ReadProductName(ConsoleValues* values)
{
    ProfilePtr settings(ProfileFile::Load(values->settingsPath));
    if (settings && ProfileFile::GetValue(settings.get(), "Settings", "Product", values->productName,
                                          sizeof(values->productName), "%s") == 1) {
        return;
    }
    CopyBounded(values->productName, sizeof(values->productName),
                LangStrings::LoadText(settings.get(), "IDS_QX_DESKTOP", IDS_QX_DESKTOP));
}
}  // namespace

CConsoleApp::CConsoleApp() : traceLevel_(0), stopRequested_(false) {}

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

ConsoleValues CConsoleApp::ComputeValues(int traceLevel)
{
    ConsoleValues values;
    values.traceLevel = traceLevel;
    ComputePaths(&values);
    ReadProductName(&values);
    return values;
}

BOOL CConsoleApp::InitInstance()
{
    ReadCommandLine();
    TraceLog::Write("TOLVANE: init instance");
    ConsoleValues values = ComputeValues(traceLevel_);
    SetRegistryKey(kRegistryKey);
    values.placementProfile = this;

    // A stopping start only looks for a running console; creating the mutex, even
    // for a moment, would make a console starting meanwhile end as a second one.
    if (stopRequested_) {
        if (InstanceMutex::IsHeldElsewhere(SuiteNames::kConsoleMutex)) HandOverToRunningConsole();
        return FALSE;
    }
    if (instanceMutex_.CreateAndTestRunning(SuiteNames::kConsoleMutex)) {
        HandOverToRunningConsole();
        return FALSE;
    }

    // Flat frames for the standard controls of every dialog from here on.
    CControlSkinHook::Install();
    CConsoleDlg dialog(values);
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

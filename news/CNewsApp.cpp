/*
 * Runs the news popup from start to end inside InitInstance. It gathers folder, texts and check
 * intervals, leaves early when another copy is running or news is switched off, and otherwise
 * shows the modal dialog. InitInstance returns FALSE on every path, as nothing is left to run once
 * the dialog closes.
 */
#include "CNewsApp.h"
#include <cstring>
#include <LangStrings.h>
#include <TraceLog.h>
#include "BuildPurchaseUrl.h"
#include "CNewsDlg.h"
#include "EnableNewsSetting.h"
#include <PathJoin.h>
#include <ProgramFolder.h>
#include "resource.h"

namespace {
CNewsApp theApp;
}  // namespace

bool CNewsApp::IsTestMode(const char* commandLine)
{
    return commandLine && std::strstr(commandLine, "-test") != nullptr;
}

bool CNewsApp::ActivateRunningPopup() const
{
    const CString title = LangStrings::LoadText(texts_.get(), "IDS_TITLE", IDS_TITLE);
    HWND running = FindWindowA(nullptr, title);
    if (!running) return false;
    if (IsIconic(running)) ShowWindow(running, SW_RESTORE);
    SetForegroundWindow(running);
    return true;
}

BOOL CNewsApp::InitInstance()
{
    values_.programFolder = CString(ProgramFolder().c_str());
    char textsPath[MAX_PATH];
    if (PathJoin::Join(values_.programFolder, "pellow.ini", textsPath))
        texts_.reset(ProfileFile::Load(textsPath));
    values_.texts = texts_.get();

    if (IsTestMode(m_lpCmdLine)) {
        values_.firstCheckMs = NewsPopupValues::kTestFirstCheckMs;
        values_.recheckMs = NewsPopupValues::kTestRecheckMs;
        TraceLog::Write("PELLOW : test");
    }

    // Needs the texts loaded above, since the running window is searched by its translated title.
    if (ActivateRunningPopup()) return FALSE;

    values_.purchaseAddress = BuildPurchaseUrl("buy", values_.programFolder);
    if (EnableNewsSetting(values_.programFolder).ReadEnableNews() == 0) return FALSE;

    {
        CNewsDlg dialog(values_);
        m_pMainWnd = &dialog;
        dialog.DoModal();
        // Cleared before the dialog leaves its scope, so the pointer does not outlive it.
        m_pMainWnd = nullptr;
    }
    return FALSE;
}

int CNewsApp::ExitInstance()
{
    // values_ only borrows the texts, so its pointer goes before texts_ frees them.
    values_.texts = nullptr;
    texts_.reset();
    return CWinApp::ExitInstance();
}

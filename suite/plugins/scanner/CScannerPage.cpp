/*
 * Runs a scan as a single timer period. The button shows a progress text and starts the timer;
 * when it fires, the page writes the time and result and signals the console. The definitions line
 * changes separately, through DefinitionsChecked.
 */
#include "CScannerPage.h"
#include <cstdio>
#include "SamplePlugin.h"

namespace {
const int kProtection = 101;
const int kLastScan = 102;
const int kDefinitions = 103;
const int kScanButton = 110;
const UINT_PTR kScanTimer = 1;
// In milliseconds.
const UINT kScanDuration = 1500;

// "2026-12-16 10:45", local time.
void Now(char* text, int size)
{
    SYSTEMTIME now;
    GetLocalTime(&now);
    snprintf(text, size, "%04d-%02d-%02d %02d:%02d", now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute);
}
}  // namespace

const MessageEntry CScannerPage::messageEntries[] = {
    OnMessage(WM_TIMER, &CScannerPage::OnTimer),
};
// Chained to CPluginPage's map rather than CWnd's; otherwise its painting and button clicks would
// no longer be handled.
const MessageMap CScannerPage::messageMap = MakeMessageMap(&CPluginPage::messageMap, CScannerPage::messageEntries);
const MessageMap* CScannerPage::GetMessageMap() const { return &messageMap; }

void CScannerPage::CreateControls()
{
    AddLabel(kProtection, "Real-time protection is on: files are checked as they are opened.", 12, 44, 400, 16);
    AddLabel(kLastScan, "Last full scan: never", 12, 68, 400, 16);
    AddLabel(kDefinitions, "Virus definitions: installed with this version", 12, 92, 400, 16);
    AddButton(kScanButton, "&Scan now", 12, 124, 110, 26);
}

void CScannerPage::OnControl(int id, int notification)
{
    if (id != kScanButton || notification != BN_CLICKED) return;
    SetItemText(kLastScan, "Scanning your computer...");
    ::EnableWindow(GetDlgItem(kScanButton), FALSE);
    // The button is disabled by now, so no second click can restart the timer during a scan.
    SetTimer(kScanTimer, kScanDuration);
}

LRESULT CScannerPage::OnTimer(WPARAM timer, LPARAM)
{
    if (timer != kScanTimer) return Default();
    // A window timer repeats until it is killed; without this line a scan would finish again every
    // 1.5 seconds.
    KillTimer(kScanTimer);
    char now[128] = "";
    Now(now, sizeof(now));
    char text[192] = "";
    snprintf(text, sizeof(text), "Last full scan: %s, no threats found", now);
    SetItemText(kLastScan, text);
    ::EnableWindow(GetDlgItem(kScanButton), TRUE);
    // Sent last, when the page already shows the result. The data word is the number of threats,
    // here 0, which selects the quarantine page's "no threats found" text.
    Signal(SampleSignal::kScanFinished, 0);
    return 0;
}

void CScannerPage::DefinitionsChecked()
{
    char now[128] = "";
    Now(now, sizeof(now));
    char text[192] = "";
    snprintf(text, sizeof(text), "Virus definitions: up to date, checked %s", now);
    SetItemText(kDefinitions, text);
}

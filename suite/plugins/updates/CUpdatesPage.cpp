/*
 * Shows the two values given to the constructor and turns clicks into console signals. The check
 * box sends its new state as the auto-start setting; the button updates the status line and
 * announces a definitions check, on which the scanner page renews its own line.
 */
#include "CUpdatesPage.h"
#include <cstdio>
#include "SamplePlugin.h"

namespace {
const int kIntro = 101;
const int kBackup = 102;
const int kStatus = 103;
const int kStartWithWindows = 120;
const int kCheckButton = 121;
}  // namespace

CUpdatesPage::CUpdatesPage(int backupSize, bool startsWithWindows)
    : backupSize_(backupSize), startsWithWindows_(startsWithWindows)
{
}

void CUpdatesPage::CreateControls()
{
    AddLabel(kIntro, "Haldrex fetches new virus definitions and program files by itself.", 12, 44, 400, 16);
    char backup[128];
    snprintf(backup, sizeof(backup), "Backup of the previous version: %d MB", backupSize_);
    AddLabel(kBackup, backup, 12, 68, 400, 16);
    // An automatic check box changes its mark before it reports the click, so OnControl reads the
    // new state.
    AddButton(kStartWithWindows, "S&tart Haldrex when Windows starts", 12, 96, 300, 20, BS_AUTOCHECKBOX);
    ::SendMessageA(GetDlgItem(kStartWithWindows), BM_SETCHECK, startsWithWindows_ ? BST_CHECKED : BST_UNCHECKED, 0);
    AddButton(kCheckButton, "&Check for updates", 12, 128, 130, 26);
    AddLabel(kStatus, "", 12, 164, 400, 16);
}

void CUpdatesPage::OnControl(int id, int notification)
{
    if (notification != BN_CLICKED) return;
    if (id == kStartWithWindows) {
        int on = ::SendMessageA(GetDlgItem(kStartWithWindows), BM_GETCHECK, 0, 0) == BST_CHECKED ? 1 : 0;
        // The data word is the address of a local variable, valid only until this function
        // returns.
        Signal(ConsoleSignal::AutoStart, reinterpret_cast<intptr_t>(&on));
    } else if (id == kCheckButton) {
        SetItemText(kStatus, "Your virus definitions are up to date.");
        Signal(SampleSignal::kDefinitionsChecked, 0);
    }
}

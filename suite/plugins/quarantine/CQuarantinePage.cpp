/*
 * Keeps the file names in items_ and mirrors them in a list box. A click on either button takes
 * the chosen entry out of items_ and refills the box, so row n stands for items_[n]. A scan report
 * changes only the text line below.
 */
#include "CQuarantinePage.h"
#include <cstdio>

namespace {
const int kIntro = 101;
const int kReport = 102;
const int kList = 130;
const int kRestore = 131;
const int kDelete = 132;
}  // namespace

CQuarantinePage::CQuarantinePage(std::vector<std::string> items) : items_(std::move(items)) {}

void CQuarantinePage::CreateControls()
{
    AddLabel(kIntro, "Files in quarantine cannot run. Restore a file only if you trust it.", 12, 44, 400, 16);
    AddList(kList, 12, 68, 380, 110);
    AddButton(kRestore, "&Restore", 12, 186, 100, 26);
    AddButton(kDelete, "&Delete", 120, 186, 100, 26);
    AddLabel(kReport, "Last scan: no report yet", 12, 222, 400, 16);
    FillList();
}

void CQuarantinePage::FillList()
{
    // The box has no sort style, so rows keep the order of items_; OnControl uses a row number as
    // an index.
    HWND list = GetDlgItem(kList);
    ::SendMessageA(list, LB_RESETCONTENT, 0, 0);
    for (const std::string& item : items_) {
        ::SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.c_str()));
    }
    // This row has no entry in items_, so OnControl must not take it for a file.
    if (items_.empty()) ::SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("(the quarantine is empty)"));
}

void CQuarantinePage::OnControl(int id, int notification)
{
    if (notification != BN_CLICKED || (id != kRestore && id != kDelete)) return;
    const LRESULT chosen = ::SendMessageA(GetDlgItem(kList), LB_GETCURSEL, 0, 0);
    // LB_ERR means no row is chosen. The size check rejects the placeholder row: row 0 is not
    // below a size of 0.
    if (chosen == LB_ERR || static_cast<size_t>(chosen) >= items_.size()) return;
    items_.erase(items_.begin() + chosen);
    FillList();
}

void CQuarantinePage::ScanFinished(int threats)
{
    char text[128];
    if (threats == 0) {
        snprintf(text, sizeof(text), "Last scan: no threats found, nothing new in quarantine");
    } else {
        snprintf(text, sizeof(text), "Last scan: %d threats moved to quarantine", threats);
    }
    SetItemText(kReport, text);
}

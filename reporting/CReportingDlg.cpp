/*
 * Shows the stored reporting choice and writes it back on OK. The profile loaded in the
 * constructor supplies both the texts and the initial values, while saving goes by path and not
 * through that loaded copy. List positions and stored country numbers are converted by
 * CountryTable, which relies on the order in which LoadSettings fills the box. The tick decides
 * whether the country matters, both for enabling the box and for what OnOK checks.
 */
#include "CReportingDlg.h"
#include <SuiteLook.h>
#include <CDataExchange.h>
#include <CWinApp.h>
#include <LangStrings.h>
#include "CMessageDlg.h"
#include "CountryTable.h"
#include "InstallationId.h"
#include "ReportingSettings.h"
#include "resource.h"

const MessageEntry CReportingDlg::messageEntries[] = {
    OnCommand(IDC_ENABLE, &CReportingDlg::OnEnableClicked),
    OnMessage(WM_PAINT, &CReportingDlg::OnPaint),
    OnMessage(WM_QUERYDRAGICON, &CReportingDlg::OnQueryDragIcon),
};
// Linked to the base dialog's map, so messages not listed above are looked up there.
const MessageMap CReportingDlg::messageMap =
    MakeMessageMap(&CSkinnedDialog::messageMap, CReportingDlg::messageEntries);
const MessageMap* CReportingDlg::GetMessageMap() const { return &messageMap; }

// Members are initialised in the order of their declaration: settingsPath_ must stay declared
// before settings_, which is loaded from it.
CReportingDlg::CReportingDlg(const ReportingValues& values, CWnd* parent)
    : CSkinnedDialog(IDD_OMBRIX_DIALOG, parent),
      icon_(LoadIconA(CWinApp::GetResourceHandle(), MAKEINTRESOURCEA(IDR_MAINFRAME))),
      settingsPath_(values.settingsPath),
      settings_(ProfileFile::Load(settingsPath_))
{
}

CReportingDlg::~CReportingDlg() {}

void CReportingDlg::DoDataExchange(CDataExchange* dx)
{
    CSkinnedDialog::DoDataExchange(dx);
    DDX_Control(dx, IDC_ENABLE, enable_);
    DDX_Control(dx, IDC_SELECT_LABEL, selectLabel_);
    DDX_Control(dx, IDC_EXPLAIN, explanation_);
    DDX_Control(dx, IDC_COUNTRY, countries_);
    DDX_Control(dx, IDOK, ok_);
}

BOOL CReportingDlg::OnInitDialog()
{
    CSkinnedDialog::OnInitDialog();
    // TRUE sets the large icon, FALSE the small one.
    SetIcon(icon_, TRUE);
    SetIcon(icon_, FALSE);
    LoadSettings();
    // Reads the tick that LoadSettings has just set, so it has to follow it.
    EnableCountryList();
    return TRUE;
}

void CReportingDlg::LoadSettings()
{
    const ProfileFile* settings = settings_.get();
    SuiteLook::ApplyColors(*this);
    SetCaption("");

    enable_.SetWindowText(LangStrings::LoadText(settings, "IDS_OMBRIX_ENABLE", IDS_OMBRIX_ENABLE));
    selectLabel_.SetWindowText(LangStrings::LoadText(settings, "IDS_OMBRIX_SELECT", IDS_OMBRIX_SELECT));
    explanation_.SetWindowText(LangStrings::LoadText(settings, "IDS_OMBRIX_EXPLAIN", IDS_OMBRIX_EXPLAIN));

    SuiteLook::SetUpTextButton(ok_, IDI_BUTTON, LangStrings::LoadText(settings, "IDS_OK", IDS_OK), IDI_BUTTON);

    const int status = ReportingSettings::ReadStatus(settings);
    // Only a status of 1 sets the tick; any other value shows reporting as off.
    enable_.SendMessage(BM_SETCHECK, status == 1 ? BST_CHECKED : BST_UNCHECKED);

    // Added first to take position 0, so that each country's position equals its number:
    // Afghanistan, number 1, lands at position 1. A sorted box would break this.
    countries_.AddString(LangStrings::LoadText(settings, "IDS_OMBRIX_OTHER", IDS_OMBRIX_OTHER));
    for (int number = 1; number <= CountryTable::kCountryCount; ++number) {
        countries_.AddString(CountryTable::Name(number));
    }
    // An unknown number gives -1, which leaves the box without a selection.
    countries_.SetCurSel(CountryTable::SelectionForNumber(ReportingSettings::ReadCountry(settings)));
}

bool CReportingDlg::IsEnableTicked() const { return enable_.SendMessage(BM_GETCHECK) == BST_CHECKED; }

void CReportingDlg::EnableCountryList() { countries_.EnableWindow(IsEnableTicked() ? TRUE : FALSE); }

LRESULT CReportingDlg::OnEnableClicked(WPARAM wParam, LPARAM)
{
    // The check box sends other notifications under the same id; the high word tells them apart.
    if (HIWORD(wParam) == BN_CLICKED) EnableCountryList();
    return 0;
}

BOOL CReportingDlg::PreTranslateMessage(MSG* msg)
{
    // Escape must not close the settings.
    if (msg->message == WM_KEYDOWN && msg->wParam == VK_ESCAPE) return TRUE;
    return CSkinnedDialog::PreTranslateMessage(msg);
}

void CReportingDlg::OnOK()
{
    const bool enabled = IsEnableTicked();
    int country = 0;
    if (enabled) {
        // With nothing selected GetCurSel gives -1, which becomes 0; the message is shown and the
        // dialog stays open with nothing saved. Without the tick this check is skipped and country
        // 0 is passed on.
        country = CountryTable::NumberForSelection(countries_.GetCurSel());
        if (country == 0) {
            ShowNoCountryMessage();
            return;
        }
    }
    // Create is handed over as a function and not called here, so Save decides whether a new
    // identifier is needed.
    ReportingSettings::Save(settingsPath_, enabled, country, &InstallationId::Create);
    EndDialog(IDOK);
}

void CReportingDlg::ShowNoCountryMessage()
{
    const ProfileFile* settings = settings_.get();
    CMessageDlg message(this);
    message.SetTexts(LangStrings::LoadText(settings, "IDS_OMBRIX_MSG_CAPTION", IDS_OMBRIX_MSG_CAPTION),
                     LangStrings::LoadText(settings, "IDS_OMBRIX_ERROR", IDS_OMBRIX_ERROR),
                     LangStrings::LoadText(settings, "IDS_OK", IDS_OK));
    message.DoModal();
}

LRESULT CReportingDlg::OnPaint(WPARAM, LPARAM)
{
    // Default processing runs only when PaintMinimized reports that it has not handled the
    // painting.
    return SuiteLook::PaintMinimized(*this, icon_) ? 0 : Default();
}

LRESULT CReportingDlg::OnQueryDragIcon(WPARAM, LPARAM) { return reinterpret_cast<LRESULT>(icon_); }

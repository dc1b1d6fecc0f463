/*
 * Drives the news popup through timer messages. Until the first item is shown, the window hides
 * itself whenever its background is erased. A check that finds a changed news file loads picture
 * and texts and brings the window up. Closing it normally only hides it and drops the picture,
 * while the timers go on. The run ends when a check finds news switched off, when the user closes
 * with the never-show box set, or when the session ends.
 */
#include "CNewsDlg.h"
#include <SuiteLook.h>
#include <CDataExchange.h>
#include <CWinApp.h>
#include <LangStrings.h>
#include <TraceLog.h>
#include "BuildPurchaseUrl.h"
#include "resource.h"

namespace {

const COLORREF kPurchaseLinkColor = RGB(204, 200, 200);

}  // namespace

const MessageEntry CNewsDlg::messageEntries[] = {
    OnMessage(WM_TIMER, &CNewsDlg::OnTimer),
    OnMessage(WM_ERASEBKGND, &CNewsDlg::OnEraseBkgnd),
    OnMessage(WM_PAINT, &CNewsDlg::OnPaint),
    OnMessage(WM_QUERYDRAGICON, &CNewsDlg::OnQueryDragIcon),
    OnMessage(WM_ENDSESSION, &CNewsDlg::OnEndSession),
    OnCommand(IDC_NEVER_SHOW, &CNewsDlg::OnNeverShowClicked),
};
const MessageMap CNewsDlg::messageMap = MakeMessageMap(&CSkinnedDialog::messageMap, CNewsDlg::messageEntries);
const MessageMap* CNewsDlg::GetMessageMap() const { return &messageMap; }

CNewsDlg::CNewsDlg(const NewsPopupValues& values)
    : CSkinnedDialog(IDD_NEWS_DIALOG),
      values_(values),
      enableNews_(values.programFolder),
      source_(values.programFolder),
      neverShow_(0),
      shown_(false),
      icon_(LoadIconA(CWinApp::GetResourceHandle(), MAKEINTRESOURCEA(IDR_MAINFRAME)))
{
    // Read before any timer runs, so that an item taken in an earlier run is not shown again.
    source_.ReadMarker();
}

// The icon came from LoadIcon: shared, never destroyed.
CNewsDlg::~CNewsDlg() {}

void CNewsDlg::DoDataExchange(CDataExchange* dx)
{
    CSkinnedDialog::DoDataExchange(dx);
    DDX_Control(dx, IDC_NEVER_SHOW, neverShowBox_);
    DDX_Control(dx, IDC_PICTURE, picture_);
    DDX_Control(dx, IDC_BUY, purchaseLink_);
    DDX_Control(dx, IDC_HEADER, header_);
    DDX_Control(dx, IDC_BODY, body_);
    DDX_Control(dx, IDC_LINK, link_);
    DDX_Control(dx, IDCANCEL, closeButton_);
    DDX_Check(dx, IDC_NEVER_SHOW, neverShow_);
}

BOOL CNewsDlg::OnInitDialog()
{
    SetCornerRadius(1);
    CSkinnedDialog::OnInitDialog();
    PlacePopup();
    SetIcon(icon_, TRUE);
    SetIcon(icon_, FALSE);

    SetCaption("");
    SuiteLook::ApplyColors(*this);
    // The same text that CNewsApp::ActivateRunningPopup searches for, so a second start can find
    // this window by it.
    SetWindowText(LangStrings::LoadText(values_.texts, "IDS_TITLE", IDS_TITLE));
    // STM_SETIMAGE shows a bitmap only in a static control of the SS_BITMAP type.
    picture_.ModifyStyle(SS_TYPEMASK, SS_BITMAP);

    closeButton_.SetHandCursor(TRUE);
    closeButton_.SetDrawBorder(FALSE);
    closeButton_.SetIcon(IDI_CLOSE, IDI_CLOSE);
    closeButton_.SetWindowText(LangStrings::LoadText(values_.texts, "IDS_CANCEL", IDS_CANCEL));
    neverShowBox_.SetWindowText(LangStrings::LoadText(values_.texts, "IDS_SHOW", IDS_SHOW));
    SetUpPurchaseLink();

    SetTimer(ID_FIRST_CHECK, values_.firstCheckMs);
    return TRUE;
}

void CNewsDlg::SetUpPurchaseLink()
{
    purchaseLink_.SetColor(kPurchaseLinkColor);
    purchaseLink_.SetFont("MS Sans Serif", 14, TRUE, FALSE, TRUE);
    purchaseLink_.SetWindowText(LangStrings::LoadText(values_.texts, "IDS_BUYHALDREX", IDS_BUYHALDREX));
    const CString address = PurchaseAddressForOpening(values_.purchaseAddress);
    // Encoded, every affiliate gives a web address; only a tracking site that is
    // not http or https makes one the link refuses, and a click then opens nothing.
    if (!CLinkLabel::MakeWebAddress(address, nullptr))
        TraceLog::Write("PELLOW: the purchase address is no http or https address and is not opened");
    purchaseLink_.SetURL(address);
    purchaseLink_.ShowWindow(SW_SHOW);
}

void CNewsDlg::PlacePopup()
{
    RECT screen;
    ::GetClientRect(GetDesktopWindow(), &screen);
    RECT window;
    GetWindowRect(&window);
    const int width = window.right - window.left;
    const int height = window.bottom - window.top;
    // On a 1920 by 1080 screen a 400 by 300 window goes to x = 1920 - 400 - 5 = 1515 and y = 1080
    // - 300 - 50 = 730. SWP_NOSIZE makes the two zero sizes ignored.
    SetWindowPos(HWND_TOPMOST, screen.right - width - kRightMargin, screen.bottom - height - kBottomMargin, 0, 0,
                 SWP_NOSIZE | SWP_SHOWWINDOW);
    SetFocus();
}

LRESULT CNewsDlg::OnEraseBkgnd(WPARAM wParam, LPARAM lParam)
{
    if (shown_) return CSkinnedDialog::OnEraseBkgnd(wParam, lParam);
    // Shown by the modal run and by PlacePopup; out of sight until the first item.
    ShowWindow(SW_HIDE);
    return TRUE;
}

LRESULT CNewsDlg::OnPaint(WPARAM, LPARAM) { return SuiteLook::PaintMinimized(*this, icon_) ? 0 : Default(); }

LRESULT CNewsDlg::OnQueryDragIcon(WPARAM, LPARAM) { return reinterpret_cast<LRESULT>(icon_); }

LRESULT CNewsDlg::OnTimer(WPARAM wParam, LPARAM)
{
    const UINT_PTR id = static_cast<UINT_PTR>(wParam);
    if (id == ID_FIRST_CHECK) {
        if (CheckForNews()) ShowNews();
        SetTimer(ID_RECHECK, values_.recheckMs);
        // A Windows timer repeats until it is killed; without this the first check would go on at
        // its own interval.
        KillTimer(ID_FIRST_CHECK);
    } else if (id == ID_RECHECK) {
        if (CheckForNews()) ShowNews();
    }
    return Default();
}

bool CNewsDlg::CheckForNews()
{
    // Read anew at each check, so a change made by the console takes effect at the next timer
    // tick.
    if (enableNews_.ReadEnableNews() == 0) {
        KillTimer(ID_RECHECK);
        EndDialog(IDCANCEL);
        return false;
    }
    // A true answer also marks the item as taken: asking again about an unchanged file gives
    // false.
    return source_.HasChanged();
}

void CNewsDlg::ShowNews()
{
    if (!source_.LoadPicture(picture_)) return;
    if (!source_.LoadText(header_, body_, link_)) return;
    shown_ = true;
    PlacePopup();
    ShowWindow(SW_SHOW);
}

LRESULT CNewsDlg::OnNeverShowClicked(WPARAM wParam, LPARAM)
{
    if (HIWORD(wParam) != BN_CLICKED) return 0;
    // Fills neverShow_ from the box, for the write below and for OnCancel later. Clearing the box
    // writes the setting back to wanted.
    UpdateData(TRUE);
    enableNews_.WriteEnableNews(neverShow_);
    return 0;
}

void CNewsDlg::OnOK() {}

void CNewsDlg::OnCancel()
{
    if (neverShow_) {
        EndDialog(IDCANCEL);
        return;
    }
    ShowWindow(SW_HIDE);
    // The timers go on, so a later item can load its own picture and show the window again.
    source_.FreePicture();
}

LRESULT CNewsDlg::OnEndSession(WPARAM wParam, LPARAM)
{
    const LRESULT result = Default();
    // wParam is nonzero only when the session really ends; after a cancelled shutdown the popup
    // goes on.
    if (wParam) {
        KillTimer(ID_RECHECK);
        EndDialog(IDCANCEL);
    }
    return result;
}

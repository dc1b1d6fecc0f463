/*
 * Turns the wait for a tethra connection into a modal result. OnInitDialog makes the first attempt
 * and, if it succeeds, ends the dialog before a timer exists; otherwise it dresses the controls
 * and starts the timer, whose ticks bring OnTimer to repeat the attempt. SetTexts has to come
 * before the modal run, because the texts are read just once, in OnInitDialog.
 */
#include "CTethraWaitDlg.h"
#include <SuiteLook.h>
#include <CDataExchange.h>
#include <TraceLog.h>
#include <tethra.h>
#include "resource.h"

namespace {
const UINT_PTR kProbeTimer = 0;
const UINT kProbePeriod = 100;
const int kServices = 1;
}  // namespace

const MessageEntry CTethraWaitDlg::messageEntries[] = {
    OnMessage(WM_TIMER, &CTethraWaitDlg::OnTimer),
};
const MessageMap CTethraWaitDlg::messageMap =
    MakeMessageMap(&CSkinnedDialog::messageMap, CTethraWaitDlg::messageEntries);
const MessageMap* CTethraWaitDlg::GetMessageMap() const { return &messageMap; }

CTethraWaitDlg::CTethraWaitDlg() : CSkinnedDialog(IDD_TETHRA_WAIT), connection_(0) {}

void CTethraWaitDlg::SetTexts(const char* buttonText, const char* messageText)
{
    buttonText_ = buttonText;
    messageText_ = messageText;
}

void CTethraWaitDlg::DoDataExchange(CDataExchange* dx)
{
    CSkinnedDialog::DoDataExchange(dx);
    DDX_Control(dx, IDOK, abortButton_);
    DDX_Control(dx, IDC_WAIT_MESSAGE, message_);
}

bool CTethraWaitDlg::ServicesAnswer()
{
    connection_ = TethraConnect(kServices);
    if (connection_ == 0) return false;
    // A connection here is only proof that the services answer, so it is given back at once.
    // connection_ keeps the number of the closed connection afterwards and must not be used as an
    // open one.
    TethraRelease(connection_);
    TethraClose(connection_);
    return true;
}

bool CTethraWaitDlg::ServicesAnswerNow()
{
    const int connection = TethraConnect(kServices);
    if (connection == 0) return false;
    TethraRelease(connection);
    TethraClose(connection);
    return true;
}

BOOL CTethraWaitDlg::OnInitDialog()
{
    CSkinnedDialog::OnInitDialog();
    if (ServicesAnswer()) {
        EndDialog(IDOK);
        return FALSE;
    }
    TraceLog::Write("TOLVANE: waiting for the services");
    SuiteLook::ApplyColors(*this);
    SetCaption("");
    SuiteLook::SetUpTextButton(abortButton_, IDI_BUTTON, buttonText_.IsEmpty() ? nullptr : buttonText_.c_str());
    if (!messageText_.IsEmpty()) message_.SetWindowText(messageText_);
    SetTimer(kProbeTimer, kProbePeriod);
    return TRUE;
}

LRESULT CTethraWaitDlg::OnTimer(WPARAM timer, LPARAM)
{
    if (timer == kProbeTimer && ServicesAnswer()) {
        // Stopped before the dialog ends, so that the timer produces no further ticks, each a new
        // attempt, during closing.
        KillTimer(kProbeTimer);
        EndDialog(IDOK);
    }
    return Default();
}

// The button has the id of OK but gives up, like Cancel.
void CTethraWaitDlg::OnOK() { EndDialog(IDCANCEL); }

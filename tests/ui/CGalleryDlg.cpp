/*
 * Shows one dialog with skinned buttons, labels and links, and lets a test drive and question it
 * through window messages. OnInitDialog applies the options and sets up the controls; after that
 * the message map leads each request to a handler, whose return value is the answer the sender
 * gets. Clicks and painted background requests are counted as they happen and read back later.
 * Background requests can also be made to arrive from a second thread or through the message
 * queue, using rectangles held in the dialog so that their addresses stay valid.
 */
#include "CGalleryDlg.h"
#include <BackgroundRequest.h>
#include <SuiteLook.h>
#include "CClientDC.h"
#include "CDataExchange.h"
#include "GalleryMessages.h"
#include "resource.h"

using namespace GalleryMessages;

namespace {
const UINT_PTR kCloseTimer = 1;
}

// Button commands reach OnButtonClicked through one range of identifiers, so a button that is to
// be counted needs one between IDC_BTN_ONE and IDC_BTN_MULTI.
const MessageEntry CGalleryDlg::messageEntries[] = {
    OnCommandRange(IDC_BTN_ONE, IDC_BTN_MULTI, &CGalleryDlg::OnButtonClicked),
    OnMessage(kClickCount, &CGalleryDlg::OnClickCount),
    OnMessage(kSetColors, &CGalleryDlg::OnSetColorsRequest),
    OnMessage(kDescribeCursor, &CGalleryDlg::OnDescribeCursor),
    OnMessage(kSetPicture, &CGalleryDlg::OnSetPicture),
    OnMessage(kIsVisited, &CGalleryDlg::OnIsVisited),
    OnMessage(kFailPictureReload, &CGalleryDlg::OnFailPictureReload),
    OnMessage(WM_TIMER, &CGalleryDlg::OnTimer),
    OnMessage(BackgroundRequest::kMessage, &CGalleryDlg::OnCountedBackgroundRequest),
    OnMessage(kPaintCount, &CGalleryDlg::OnPaintCount),
    OnMessage(kRequestFromOtherThread, &CGalleryDlg::OnRequestFromOtherThread),
    OnMessage(kOtherThreadAnswer, &CGalleryDlg::OnOtherThreadAnswer),
    OnMessage(kPostRequest, &CGalleryDlg::OnPostRequest),
    OnMessage(kDrawMarker, &CGalleryDlg::OnDrawMarker),
    OnMessage(kSetAlign, &CGalleryDlg::OnSetAlign),
};
// Has to stay below messageEntries: objects in one source file are initialised in the order of
// their definitions, and the map is built from that table.
const MessageMap CGalleryDlg::messageMap = MakeMessageMap(&CSkinnedDialog::messageMap, CGalleryDlg::messageEntries);
const MessageMap* CGalleryDlg::GetMessageMap() const { return &messageMap; }

CGalleryDlg::CGalleryDlg(const GalleryOptions& options) : CSkinnedDialog(IDD_GALLERY), options_(options) {}

// The second thread reads and writes members of this object, so it gets up to five seconds to
// finish before they go. Closing the handle does not end the thread.
CGalleryDlg::~CGalleryDlg()
{
    if (!otherThread_) return;
    WaitForSingleObject(otherThread_, 5000);
    CloseHandle(otherThread_);
}

void CGalleryDlg::DoDataExchange(CDataExchange* dx)
{
    CSkinnedDialog::DoDataExchange(dx);
    DDX_Control(dx, IDC_BTN_CLOSE, close_);
    DDX_Control(dx, IDC_BTN_ONE, one_);
    DDX_Control(dx, IDC_BTN_TWO, two_);
    DDX_Control(dx, IDC_BTN_DISABLED, disabled_);
    DDX_Control(dx, IDC_BTN_LEFT, left_);
    DDX_Control(dx, IDC_BTN_RIGHT, right_);
    DDX_Control(dx, IDC_BTN_TOP, top_);
    DDX_Control(dx, IDC_BTN_BOTTOM, bottom_);
    DDX_Control(dx, IDC_BTN_MULTI, multi_);
    DDX_Control(dx, IDC_LBL_PLAIN, plain_);
    DDX_Control(dx, IDC_LBL_BOLD, bold_);
    DDX_Control(dx, IDC_LBL_WRAP, wrap_);
    DDX_Control(dx, IDC_LBL_CENTER, centred_);
    DDX_Control(dx, IDC_LBL_ICON, icon_);
    DDX_Control(dx, IDC_LNK_WEB, web_);
    DDX_Control(dx, IDC_LNK_BARE, bare_);
    DDX_Control(dx, IDC_LNK_UNSAFE, unsafe_);
}

BOOL CGalleryDlg::OnInitDialog()
{
    CSkinnedDialog::OnInitDialog();
    SuiteLook::ApplyColors(*this);
    if (options_.caption) SetCaption(kCaption);
    if (options_.pictureMode >= 0) {
        SetBackgroundBitmap(options_.pictureId ? options_.pictureId : IDB_PICTURE24, options_.pictureMode);
    }
    SetUpButtons();
    SetUpLabels();
    SetDlgItemText(IDC_EDIT, "Editable");
    SetDlgItemText(IDC_EDIT_READONLY, "Read-only");
    SetDlgItemText(IDC_EDIT_DISABLED, "Disabled");
    // SWP_NOSIZE makes the two zeros for width and height count for nothing; the window only
    // moves, without taking the activation.
    SetWindowPos(nullptr, options_.position.x, options_.position.y, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    if (options_.radius != 0) SetCornerRadius(options_.radius);
    if (options_.closeAfter) SetTimer(kCloseTimer, options_.closeAfter);
    return TRUE;
}

void CGalleryDlg::SetUpButtons()
{
    // A caption-bar button: icon and tooltip, drawn on the bar without a frame.
    close_.SetStyle("MS Sans Serif", 0, FALSE, FALSE, FALSE, RGB(255, 255, 255), RGB(255, 255, 255),
                    RGB(255, 255, 255), RGB(204, 0, 0), RGB(204, 0, 0), TRUE, FALSE, 0, TRUE);
    close_.SetIcon(IDI_CLOSE);
    close_.SetTooltipText("Close the gallery");

    one_.SetIcon(IDI_NORMAL);
    two_.SetIcon(IDI_HOT, IDI_NORMAL);
    disabled_.SetIcon(IDI_STRIPES);
    left_.SetIcon(IDI_NORMAL);
    right_.SetIcon(IDI_NORMAL);
    top_.SetIcon(IDI_NORMAL);
    bottom_.SetIcon(IDI_NORMAL);
    multi_.SetIcon(IDI_STRIPES);
    multi_.SetWindowText("First line\nSecond line");
}

// The three links cover an address with the http scheme, one without a scheme and one with ftp.
void CGalleryDlg::SetUpLabels()
{
    bold_.SetFont(nullptr, 0, TRUE);
    web_.SetColors(kLinkNormal, kLinkHover, kLinkVisited);
    web_.SetURL("http://www.example.com/haldrex");
    bare_.SetColors(kLinkNormal, kLinkHover, kLinkVisited);
    bare_.SetURL("example.org/news");
    unsafe_.SetColors(kLinkNormal, kLinkHover, kLinkVisited);
    unsafe_.SetURL("ftp://example.net/file.txt");
}

// The low word of wParam is the control, the high word the notification; anything but a click is
// ignored. The count starts at 0 when operator[] first creates the entry, and the click that
// closes the dialog is counted too.
LRESULT CGalleryDlg::OnButtonClicked(WPARAM wParam, LPARAM)
{
    const UINT id = LOWORD(wParam);
    if (HIWORD(wParam) != BN_CLICKED) return 0;
    ++clicks_[id];
    if (id == IDC_BTN_CLOSE) EndDialog(IDCANCEL);
    return 0;
}

LRESULT CGalleryDlg::OnClickCount(WPARAM wParam, LPARAM)
{
    // Looked up with find, so asking about a button never clicked answers 0 without adding an
    // entry.
    auto found = clicks_.find(static_cast<UINT>(wParam));
    return found == clicks_.end() ? 0 : found->second;
}

// 1 switches to the alternative colours, and any other value brings the suite's own back.
LRESULT CGalleryDlg::OnSetColorsRequest(WPARAM wParam, LPARAM)
{
    if (wParam == 1) {
        SetColors(kAltBackground, kAltBorder, kAltText, kAltCaptionBar, kAltCaptionText);
    } else {
        SuiteLook::ApplyColors(*this);
    }
    return 0;
}

// Packs the current cursor into 32 bits: flags in the lowest byte, then hotspot x, hotspot y and
// mask width, one byte each. A 32 pixel wide cursor with its hotspot at 5,0 gives 0x20000500 plus
// the flags. Each number is cut to 8 bits, so a width of 256 would read as 0. Without a cursor the
// answer is 0.
LRESULT CGalleryDlg::OnDescribeCursor(WPARAM, LPARAM)
{
    HCURSOR cursor = GetCursor();
    ICONINFO info = {};
    if (!cursor || !GetIconInfo(cursor, &info)) return 0;
    BITMAP mask = {};
    GetObjectA(info.hbmMask, sizeof(mask), &mask);
    // GetIconInfo hands over two new bitmaps that the caller must delete; a monochrome cursor has
    // no colour bitmap.
    if (info.hbmColor) DeleteObject(info.hbmColor);
    if (info.hbmMask) DeleteObject(info.hbmMask);
    DWORD flags = kCursorShown;
    // System cursors are shared, so loading the hand again gives the same handle and comparing
    // handles is enough.
    if (cursor == LoadCursor(nullptr, IDC_HAND)) flags |= kCursorIsSystemHand;
    return flags | ((info.xHotspot & 0xFF) << 8) | ((info.yHotspot & 0xFF) << 16) |
           ((static_cast<DWORD>(mask.bmWidth) & 0xFF) << 24);
}

LRESULT CGalleryDlg::OnSetPicture(WPARAM wParam, LPARAM lParam)
{
    BOOL loaded = SetBackgroundBitmap(static_cast<UINT>(lParam), static_cast<int>(wParam));
    // Redraws even when loading failed, and includes the child windows, which invalidating the
    // dialog alone would not repaint.
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
    return loaded;
}

LRESULT CGalleryDlg::OnFailPictureReload(WPARAM, LPARAM)
{
    // A context that is gone cannot give the pixels: the copy fails after the
    // picture held so far was freed, as a copy that runs out of memory does.
    HDC gone = CreateCompatibleDC(nullptr);
    DeleteDC(gone);
    HBITMAP bitmap = CreateBitmap(8, 8, 1, 32, nullptr);
    BackgroundPicture().CreateFromBitmap(gone, bitmap);
    DeleteObject(bitmap);
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
    return BackgroundPicture().HoldsImage();
}

LRESULT CGalleryDlg::OnIsVisited(WPARAM wParam, LPARAM)
{
    for (CLinkLabel* link : {&web_, &bare_, &unsafe_}) {
        // A label without a window is passed over first, as its identifier would read as 0 and
        // could match a wParam of 0. An unknown identifier gets the same 0 as a link not visited.
        if (link->m_hWnd && static_cast<WPARAM>(GetDlgCtrlID(link->m_hWnd)) == wParam) return link->IsVisited();
    }
    return 0;
}

LRESULT CGalleryDlg::OnTimer(WPARAM wParam, LPARAM)
{
    if (wParam == kCloseTimer) {
        // A timer repeats until it is killed, so this comes before the dialog is ended.
        KillTimer(kCloseTimer);
        EndDialog(IDCANCEL);
    }
    return 0;
}

namespace {

// Four 16-bit coordinates travel in the two parameters: left and top in wParam, right and bottom
// in lParam. The casts to short keep the sign for screens left of or above the main one: 0xFFF6
// becomes -10, not 65526.
RECT Unpack(WPARAM wParam, LPARAM lParam)
{
    return RECT{static_cast<short>(LOWORD(wParam)), static_cast<short>(HIWORD(wParam)),
                static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
}

}  // namespace

LRESULT CGalleryDlg::OnCountedBackgroundRequest(WPARAM wParam, LPARAM lParam)
{
    const LRESULT painted = CSkinnedDialog::OnBackgroundRequest(wParam, lParam);
    // Only requests the base class answers with a non-zero value count as paints.
    if (painted) ++paints_;
    return painted;
}

LRESULT CGalleryDlg::OnPaintCount(WPARAM, LPARAM) { return paints_; }

// Runs on the second thread. SendMessageA blocks it until the dialog's own thread has handled the
// request, and only then is the answer stored for OnOtherThreadAnswer.
DWORD WINAPI CGalleryDlg::SendFromOtherThread(LPVOID data)
{
    CGalleryDlg* dialog = static_cast<CGalleryDlg*>(data);
    const LRESULT answer = ::SendMessageA(dialog->m_hWnd, BackgroundRequest::kMessage, 0,
                                        reinterpret_cast<LPARAM>(&dialog->otherThreadRect_));
    InterlockedExchange(&dialog->otherThreadAnswer_, static_cast<LONG>(answer));
    return 0;
}

LRESULT CGalleryDlg::OnRequestFromOtherThread(WPARAM wParam, LPARAM lParam)
{
    if (otherThread_) {
        WaitForSingleObject(otherThread_, INFINITE);
        CloseHandle(otherThread_);
    }
    otherThreadRect_ = Unpack(wParam, lParam);
    // Reset before the thread starts, as a later reset could wipe out its answer. -1 means that no
    // answer has been stored yet.
    otherThreadAnswer_ = -1;
    DWORD id = 0;
    // Does not wait for the result: the request is handled by this very thread, which has to get
    // back to its message loop first. The sender asks for the answer with kOtherThreadAnswer.
    otherThread_ = CreateThread(nullptr, 0, SendFromOtherThread, this, 0, &id);
    return otherThread_ != nullptr;
}

LRESULT CGalleryDlg::OnOtherThreadAnswer(WPARAM, LPARAM) { return otherThreadAnswer_; }

LRESULT CGalleryDlg::OnPostRequest(WPARAM wParam, LPARAM lParam)
{
    postedRect_ = Unpack(wParam, lParam);
    // PostMessage returns before the request is handled, so the rectangle cannot be a local
    // variable. The result only says whether the message was queued.
    return PostMessage(BackgroundRequest::kMessage, 0, reinterpret_cast<LPARAM>(&postedRect_));
}

LRESULT CGalleryDlg::OnDrawMarker(WPARAM wParam, LPARAM lParam)
{
    RECT area = Unpack(wParam, lParam);
    // The sender gives screen coordinates, while the device context counts from the client area's
    // corner.
    ScreenToClient(&area);
    CClientDC dc(this);
    HBRUSH marker = CreateSolidBrush(kMarker);
    FillRect(dc, &area, marker);
    DeleteObject(marker);
    // GDI may hold drawing back in a batch; flushing puts the marker on the screen before the
    // sender gets its answer and reads pixels.
    GdiFlush();
    return TRUE;
}

LRESULT CGalleryDlg::OnSetAlign(WPARAM wParam, LPARAM lParam)
{
    for (CIconButton* button : {&one_, &two_, &left_, &right_, &top_, &bottom_, &multi_}) {
        if (button->m_hWnd && static_cast<WPARAM>(GetDlgCtrlID(button->m_hWnd)) == wParam) {
            button->SetAlign(static_cast<UINT>(lParam));
            return TRUE;
        }
    }
    // Also the answer for the caption-bar button and the disabled button, which the list leaves
    // out.
    return FALSE;
}

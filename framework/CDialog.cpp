#include "CDialog.h"
#include "PostedMessageWatch.h"
#include "CDataExchange.h"
#include "CWinApp.h"

const MessageEntry CDialog::messageEntries[] = {
    OnMessage(WM_INITDIALOG, &CDialog::OnInitDialogMessage),
    OnCommand(IDOK, &CDialog::OnOkCommand),
    OnCommand(IDCANCEL, &CDialog::OnCancelCommand),
    OnMessage(WM_HELP, &CDialog::OnHelpInfo),
};
const MessageMap CDialog::messageMap = MakeMessageMap(&CWnd::messageMap, CDialog::messageEntries);
const MessageMap* CDialog::GetMessageMap() const { return &messageMap; }

const CRuntimeClass CDialog::classCDialog = {"CDialog", &CWnd::classCWnd};
const CRuntimeClass* CDialog::GetRuntimeClass() const { return &classCDialog; }

CDialog::CDialog(UINT templateId, CWnd* parent)
    : templateId_(templateId), parent_(parent), ending_(false), result_(-1)
{
}

CDialog::~CDialog()
{
    if (m_hWnd) ::DestroyWindow(m_hWnd);
}

// The subclass procedure does all the work; the dialog manager's own
// procedure only needs to exist.
INT_PTR CALLBACK CDialog::DialogProc(HWND, UINT, WPARAM, LPARAM) { return FALSE; }

// Prefers the given parent, then the application's main window. The dialog may itself be that main
// window and cannot be its own owner.
HWND CDialog::ModalOwner() const
{
    if (parent_ && parent_->m_hWnd) return parent_->m_hWnd;
    CWinApp* app = CWinApp::GetApp();
    CWnd* main = app ? app->m_pMainWnd : nullptr;
    if (main && main != this && main->m_hWnd && ::IsWindow(main->m_hWnd)) return main->m_hWnd;
    return nullptr;
}

HWND CDialog::CreateFromTemplate(HWND owner)
{
    HINSTANCE module = CWinApp::GetResourceHandle();
    HRSRC found = FindResourceA(module, MAKEINTRESOURCEA(templateId_), MAKEINTRESOURCEA(5));
    HGLOBAL loaded = found ? LoadResource(module, found) : nullptr;
    auto dialogTemplate = loaded ? static_cast<LPCDLGTEMPLATEA>(LockResource(loaded)) : nullptr;
    if (!dialogTemplate) return nullptr;

    HookNextCreation();
    HWND hwnd = CreateDialogIndirectParamA(module, dialogTemplate, owner, DialogProc,
                                           reinterpret_cast<LPARAM>(this));
    UnhookCreation();
    return hwnd;
}

BOOL CDialog::PreTranslateChain(MSG* msg)
{
    // Climbs from the window the message is for up to the dialog, and the first one that handles
    // the message ends the climb. From a window outside the dialog it goes on until GetParent
    // returns null.
    for (HWND hwnd = msg->hwnd; hwnd; hwnd = ::GetParent(hwnd)) {
        CWnd* window = FromHandlePermanent(hwnd);
        if (window && window->PreTranslateMessage(msg)) return TRUE;
        if (hwnd == m_hWnd) break;
    }
    return FALSE;
}

INT_PTR CDialog::DoModal()
{
    PostedMessageWatch postedMessages;
    HWND owner = ModalOwner();
    // Remembered so that an owner that was already disabled stays disabled afterwards.
    bool ownerDisabled = owner && ::IsWindowEnabled(owner);
    if (ownerDisabled) ::EnableWindow(owner, FALSE);

    // Reset before creation, because OnInitDialog runs inside CreateFromTemplate and may already
    // call EndDialog.
    ending_ = false;
    result_ = -1;
    HWND hwnd = CreateFromTemplate(owner);
    // Like the system's modal loop: a dialog created hidden is shown once the
    // queue is idle, unless it ended during its initialisation.
    bool showWhenIdle = hwnd && !::IsWindowVisible(hwnd);
    while (hwnd && !ending_ && m_hWnd) {
        MSG msg;
        if (showWhenIdle && !PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
            showWhenIdle = false;
            ShowWindow(SW_SHOWNORMAL);
            UpdateWindow();
            continue;
        }
        BOOL got = GetMessageA(&msg, nullptr, 0, 0);
        if (got == 0) {
            // GetMessageA has removed WM_QUIT from the queue; it is posted again so that the outer
            // loop ends too.
            PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        if (got < 0) break;
        if (PreTranslateChain(&msg)) continue;
        // IsDialogMessage dispatches most messages of the dialog itself.
        if (!m_hWnd || !IsDialogMessageA(m_hWnd, &msg)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
    }

    // The owner is enabled before the dialog is destroyed, since a disabled window cannot take
    // over the activation and another program's window could come to the front.
    if (ownerDisabled) ::EnableWindow(owner, TRUE);
    if (owner && ::GetActiveWindow() == m_hWnd) ::SetActiveWindow(owner);
    if (m_hWnd) ::DestroyWindow(m_hWnd);
    return hwnd ? result_ : -1;
}

void CDialog::EndDialog(int result)
{
    result_ = result;
    // The window is only hidden here; DoModal destroys it after the loop. WM_NULL has no effect of
    // its own but wakes GetMessageA, so the loop gets to test the flag.
    ending_ = true;
    if (m_hWnd) {
        ::ShowWindow(m_hWnd, SW_HIDE);
        ::PostMessageA(m_hWnd, WM_NULL, 0, 0);
    }
}

BOOL CDialog::UpdateData(BOOL saveAndValidate)
{
    CDataExchange dx(this, saveAndValidate != FALSE);
    DoDataExchange(&dx);
    return TRUE;
}

void CDialog::DoDataExchange(CDataExchange*) {}

BOOL CDialog::OnInitDialog()
{
    UpdateData(FALSE);
    return TRUE;
}

void CDialog::OnOK()
{
    UpdateData(TRUE);
    EndDialog(IDOK);
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

LRESULT CDialog::OnInitDialogMessage(WPARAM, LPARAM) { return OnInitDialog(); }

LRESULT CDialog::OnOkCommand(WPARAM, LPARAM)
{
    OnOK();
    return 0;
}

LRESULT CDialog::OnCancelCommand(WPARAM, LPARAM)
{
    OnCancel();
    return 0;
}

LRESULT CDialog::OnHelpInfo(WPARAM, LPARAM)
{
    // F1 on the dialog or one of its controls (which pass WM_HELP up to it).
    WinHelp(0, HELP_CONTEXT);
    return TRUE;
}

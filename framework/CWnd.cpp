#include "CWnd.h"
#include "PostedMessageWatch.h"
#include <map>

namespace {

std::map<HWND, CWnd*>& HandleMap()
{
    // Built on first use, so it is ready even for an object that attaches a window during static
    // initialization.
    static std::map<HWND, CWnd*> map;
    return map;
}

// The object whose window is being created on this thread, and the hook that
// attaches it to the new handle before the window gets its first message. The
// hook lives only from the creation call to that window's HCBT_CREATEWND: the
// controls a dialog makes, and whatever its initialisation creates, are not
// passed through it (each hook call is a round of requests to the system).
thread_local CWnd* creatingWindow = nullptr;
thread_local HHOOK creationHook = nullptr;

const char kFrameworkClass[] = "HaldrexFrameworkWindow";

// The framework's own class has the framework's procedure as its class
// procedure, so its windows reach their object from their first message without
// a hook. False when the class cannot be had with that procedure (someone
// registered the name first); its windows are then attached by the hook.
bool RegisterFrameworkClass(WNDPROC procedure)
{
    WNDCLASSA wc = {};
    if (GetClassInfoA(GetModuleHandleA(nullptr), kFrameworkClass, &wc)) return wc.lpfnWndProc == procedure;
    wc.lpfnWndProc = procedure;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = kFrameworkClass;
    return RegisterClassA(&wc) != 0;
}

bool IsReflectable(UINT message)
{
    return message == WM_DRAWITEM || (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC);
}

HWND ReflectionTarget(UINT message, LPARAM lParam)
{
    if (message == WM_DRAWITEM) {
        const DRAWITEMSTRUCT* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        // For an owner-drawn menu item hwndItem is a menu handle, which must not be looked up as a
        // window.
        return item && item->CtlType != ODT_MENU ? item->hwndItem : nullptr;
    }
    // The colour messages carry the control's handle in lParam.
    return reinterpret_cast<HWND>(lParam);
}

}  // namespace

const MessageMap CWnd::messageMap = {nullptr, nullptr, 0};
const MessageMap* CWnd::GetMessageMap() const { return &messageMap; }

const CRuntimeClass CWnd::classCWnd = {"CWnd", nullptr};
const CRuntimeClass* CWnd::GetRuntimeClass() const { return &classCWnd; }
BOOL CWnd::IsKindOf(const CRuntimeClass* cls) const { return GetRuntimeClass()->IsDerivedFrom(cls); }

CWnd::CWnd()
    : m_hWnd(nullptr), previousProc_(nullptr), ownsWindow_(false), current_(), currentPosted_(false)
{
}

// By the time this runs the derived parts are gone, so messages sent during destruction reach only
// the CWnd versions of the virtual methods. A window that was merely subclassed is not destroyed;
// it gets its old procedure back and lives on.
CWnd::~CWnd()
{
    if (!m_hWnd) return;
    if (ownsWindow_) {
        ::DestroyWindow(m_hWnd);  // reaches WM_NCDESTROY, which detaches
    }
    if (m_hWnd) UnsubclassWindow();
}

CWnd* CWnd::FromHandlePermanent(HWND hwnd)
{
    auto found = HandleMap().find(hwnd);
    return found == HandleMap().end() ? nullptr : found->second;
}

void CWnd::Attach(HWND hwnd)
{
    m_hWnd = hwnd;
    HandleMap()[hwnd] = this;
}

void CWnd::Detach()
{
    if (!m_hWnd) return;
    auto found = HandleMap().find(m_hWnd);
    // The entry is erased only while it still names this object, so another object attached to the
    // same handle keeps its place.
    if (found != HandleMap().end() && found->second == this) HandleMap().erase(found);
    m_hWnd = nullptr;
}

void CWnd::AttachCreated(HWND hwnd, WNDPROC previous)
{
    Attach(hwnd);
    ownsWindow_ = true;
    previousProc_ = previous;
}

LRESULT CALLBACK CWnd::CreationHook(int code, WPARAM wParam, LPARAM lParam)
{
    HHOOK hook = creationHook;
    bool attached = false;
    if (code == HCBT_CREATEWND && creatingWindow) {
        CWnd* window = creatingWindow;
        creatingWindow = nullptr;
        HWND hwnd = reinterpret_cast<HWND>(wParam);
        window->AttachCreated(hwnd, reinterpret_cast<WNDPROC>(SetWindowLongPtrA(
                                        hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(StandardWindowProc))));
        attached = true;
    }
    const LRESULT result = CallNextHookEx(hook, code, wParam, lParam);
    // Its one window found, the hook has nothing more to do.
    if (attached && hook == creationHook) {
        UnhookWindowsHookEx(hook);
        creationHook = nullptr;
    }
    return result;
}

LRESULT CALLBACK CWnd::FrameworkClassProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // A window of the framework's class meets its object at the first message
    // of its creation (WM_GETMINMAXINFO for some styles, else WM_NCCREATE).
    if (creatingWindow && (message == WM_GETMINMAXINFO || message == WM_NCCREATE) && !FromHandlePermanent(hwnd)) {
        CWnd* window = creatingWindow;
        creatingWindow = nullptr;
        window->AttachCreated(hwnd, ::DefWindowProcA);
    }
    return StandardWindowProc(hwnd, message, wParam, lParam);
}

void CWnd::HookNextCreation()
{
    creatingWindow = this;
    if (!creationHook) creationHook = SetWindowsHookExA(WH_CBT, CreationHook, nullptr, GetCurrentThreadId());
}

void CWnd::UnhookCreation()
{
    // Still there only when the creation failed before its window existed.
    if (creationHook) UnhookWindowsHookEx(creationHook);
    creationHook = nullptr;
    creatingWindow = nullptr;
}

BOOL CWnd::CreateEx(DWORD exStyle, const char* className, const char* windowName, DWORD style,
                    int x, int y, int width, int height, HWND parent, HMENU menuOrId)
{
    static const bool ownClassProcedure = RegisterFrameworkClass(FrameworkClassProc);
    const bool byClassProcedure = !className && ownClassProcedure;
    if (!className) className = kFrameworkClass;
    if (byClassProcedure) {
        creatingWindow = this;
    } else {
        HookNextCreation();
    }
    HWND hwnd = CreateWindowExA(exStyle, className, windowName ? windowName : "", style, x, y, width,
                                height, parent, menuOrId, GetModuleHandleA(nullptr), nullptr);
    if (byClassProcedure) {
        creatingWindow = nullptr;
    } else {
        UnhookCreation();
    }
    if (!hwnd && m_hWnd) Detach();
    return hwnd != nullptr;
}

BOOL CWnd::SubclassWindow(HWND hwnd)
{
    // One object per handle and one handle per object: an occupied object or an already attached
    // window is refused.
    if (!hwnd || m_hWnd || FromHandlePermanent(hwnd)) return FALSE;
    Attach(hwnd);
    // Here m_hWnd is already valid but the old procedure is still in place, so messages sent from
    // the override bypass the message maps.
    PreSubclassWindow();
    previousProc_ = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(StandardWindowProc)));
    return TRUE;
}

HWND CWnd::UnsubclassWindow()
{
    HWND hwnd = m_hWnd;
    if (!hwnd) return nullptr;
    // If someone else has subclassed the window since, the current procedure is theirs; writing
    // the old one back would cut them out of the chain, so it is left alone.
    if (previousProc_ &&
        GetWindowLongPtrA(hwnd, GWLP_WNDPROC) == reinterpret_cast<LONG_PTR>(StandardWindowProc)) {
        SetWindowLongPtrA(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previousProc_));
    }
    previousProc_ = nullptr;
    Detach();
    return hwnd;
}

BOOL CWnd::DestroyWindow() { return m_hWnd ? ::DestroyWindow(m_hWnd) : FALSE; }

void CWnd::PreSubclassWindow() {}
void CWnd::WinHelp(DWORD_PTR, UINT) {}
void CWnd::PostNcDestroy() {}
BOOL CWnd::PreTranslateMessage(MSG*) { return FALSE; }

LRESULT CALLBACK CWnd::StandardWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    CWnd* window = FromHandlePermanent(hwnd);
    if (!window) return ::DefWindowProcA(hwnd, message, wParam, lParam);
    return window->Dispatch(message, wParam, lParam);
}

LRESULT CWnd::Dispatch(UINT message, WPARAM wParam, LPARAM lParam)
{
    // A handler may send this window another message and so re-enter Dispatch. The outer message
    // is saved and put back, so that a Default() call made after the inner message still passes on
    // the outer one.
    MSG outer = current_;
    bool outerPosted = currentPosted_;
    current_.hwnd = m_hWnd;
    current_.message = message;
    current_.wParam = wParam;
    current_.lParam = lParam;
    // Asked before any handler runs, since a nested message loop would overwrite the record of the
    // retrieved message.
    currentPosted_ = PostedMessageWatch::TakeRetrieved(m_hWnd, message, wParam, lParam);
    LRESULT result = WindowProc(message, wParam, lParam);
    current_ = outer;
    currentPosted_ = outerPosted;
    // WM_NCDESTROY is the last message a window gets. The handlers and the previous procedure have
    // seen it by now, so the handle can be dropped. PostNcDestroy comes last, with m_hWnd already
    // null, and afterwards only the local result is read, so an override may delete the object.
    if (message == WM_NCDESTROY) {
        UnsubclassWindow();
        ownsWindow_ = false;
        PostNcDestroy();
    }
    return result;
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = 0;
    if (OnWndMsg(message, wParam, lParam, &result)) return result;
    // Reflection is tried only when this window has no handler of its own, so a parent's entry
    // wins over the child's.
    if (IsReflectable(message) && ReflectToChild(message, wParam, lParam, &result)) return result;
    return DefWindowProc(message, wParam, lParam);
}

BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    // The first match ends the search, so a derived class's entry hides a base class's entry for
    // the same message. Within one table the earlier entry wins: an entry for id 105 must stand
    // before a range 100 to 110 to be reached.
    for (const MessageMap* map = GetMessageMap(); map; map = map->base) {
        for (int i = 0; i < map->count; ++i) {
            const MessageEntry& entry = map->entries[i];
            bool matches = false;
            switch (entry.kind) {
            case MessageKind::Window:
                matches = message == entry.first;
                break;
            case MessageKind::Registered:
                // A number still at 0 means not registered; without the test it would match
                // WM_NULL, which is message 0.
                matches = entry.registered && *entry.registered != 0 && message == *entry.registered;
                break;
            case MessageKind::Command:
                // The low word is the id. The notification code in the high word is not compared,
                // so a handler gets every notification of its control and has to tell them apart
                // itself.
                matches = message == WM_COMMAND && LOWORD(wParam) >= entry.first &&
                          LOWORD(wParam) <= entry.last;
                break;
            case MessageKind::Reflected:
                break;  // only through OnChildNotify
            }
            if (matches) {
                *result = (this->*entry.handler)(wParam, lParam);
                return TRUE;
            }
        }
    }
    return FALSE;
}

// Runs on the child's object with the parent's message. It looks at reflected entries only, so an
// ordinary entry for the same number, meant for messages sent to the child itself, does not fire
// here.
BOOL CWnd::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    for (const MessageMap* map = GetMessageMap(); map; map = map->base) {
        for (int i = 0; i < map->count; ++i) {
            const MessageEntry& entry = map->entries[i];
            if (entry.kind == MessageKind::Reflected && message >= entry.first && message <= entry.last) {
                *result = (this->*entry.handler)(wParam, lParam);
                return TRUE;
            }
        }
    }
    return FALSE;
}

BOOL CWnd::ReflectToChild(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    HWND target = ReflectionTarget(message, lParam);
    // A message naming this very window is not reflected, and a control without an attached object
    // is passed over; both then get default processing.
    CWnd* child = target && target != m_hWnd ? FromHandlePermanent(target) : nullptr;
    return child ? child->OnChildNotify(message, wParam, lParam, result) : FALSE;
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // A previous procedure must go through CallWindowProcA, because the value Windows returned may
    // be a special handle rather than a callable address.
    if (previousProc_) return CallWindowProcA(previousProc_, m_hWnd, message, wParam, lParam);
    return ::DefWindowProcA(m_hWnd, message, wParam, lParam);
}

// Replays the parameters as they arrived, so changes a handler made to its own copies have no
// effect.
LRESULT CWnd::Default() { return DefWindowProc(current_.message, current_.wParam, current_.lParam); }
LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) const
{
    return ::SendMessageA(m_hWnd, message, wParam, lParam);
}

BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam) const
{
    return ::PostMessageA(m_hWnd, message, wParam, lParam);
}

void CWnd::SetWindowText(const char* text) { ::SetWindowTextA(m_hWnd, text ? text : ""); }

CString CWnd::GetWindowText() const
{
    CString text;
    // The reported length may exceed the real one, so ReleaseBuffer afterwards measures the text
    // by its terminator.
    int length = ::GetWindowTextLengthA(m_hWnd);
    if (length > 0) {
        ::GetWindowTextA(m_hWnd, text.GetBuffer(length + 1), length + 1);
        text.ReleaseBuffer();
    }
    return text;
}

HWND CWnd::GetDlgItem(int id) const { return ::GetDlgItem(m_hWnd, id); }
void CWnd::SetDlgItemText(int id, const char* text) { ::SetDlgItemTextA(m_hWnd, id, text ? text : ""); }
// Null also when the parent exists but has no object attached; GetParentHandle still gives its
// handle then.
CWnd* CWnd::GetParent() const { return FromHandlePermanent(::GetParent(m_hWnd)); }
HWND CWnd::GetParentHandle() const { return ::GetParent(m_hWnd); }
DWORD CWnd::GetStyle() const { return static_cast<DWORD>(GetWindowLongA(m_hWnd, GWL_STYLE)); }
BOOL CWnd::ModifyStyle(DWORD remove, DWORD add, UINT swpFlags)
{
    DWORD style = GetStyle();
    // Removal comes first, so a bit named in both arguments ends up set: style 0x6 with remove 0x2
    // and add 0x3 gives 0x7.
    DWORD changed = (style & ~remove) | add;
    if (changed == style) return FALSE;
    SetWindowLongA(m_hWnd, GWL_STYLE, static_cast<LONG>(changed));
    // Windows caches frame data, so a change of border or caption styles shows only if the caller
    // passes SWP_FRAMECHANGED here.
    if (swpFlags) {
        ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0,
                       SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | swpFlags);
    }
    return TRUE;
}

BOOL CWnd::ShowWindow(int command) { return ::ShowWindow(m_hWnd, command); }
BOOL CWnd::IsWindowVisible() const { return ::IsWindowVisible(m_hWnd); }
BOOL CWnd::IsIconic() const { return ::IsIconic(m_hWnd); }
BOOL CWnd::EnableWindow(BOOL enable) { return ::EnableWindow(m_hWnd, enable); }
BOOL CWnd::IsWindowEnabled() const { return ::IsWindowEnabled(m_hWnd); }

void CWnd::MoveWindow(int x, int y, int width, int height, BOOL repaint)
{
    ::MoveWindow(m_hWnd, x, y, width, height, repaint);
}

void CWnd::MoveWindow(const RECT& rect, BOOL repaint)
{
    // Converts corners to a size: left 10 and right 110 give width 100.
    MoveWindow(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, repaint);
}

BOOL CWnd::SetWindowPos(HWND insertAfter, int x, int y, int cx, int cy, UINT flags)
{
    return ::SetWindowPos(m_hWnd, insertAfter, x, y, cx, cy, flags);
}

void CWnd::GetClientRect(RECT* rect) const { ::GetClientRect(m_hWnd, rect); }
void CWnd::GetWindowRect(RECT* rect) const { ::GetWindowRect(m_hWnd, rect); }
void CWnd::ClientToScreen(POINT* point) const { ::ClientToScreen(m_hWnd, point); }
void CWnd::ScreenToClient(POINT* point) const { ::ScreenToClient(m_hWnd, point); }

// A RECT is laid out as two POINTs, so both corners are mapped in one call.
void CWnd::ClientToScreen(RECT* rect) const
{
    ::MapWindowPoints(m_hWnd, HWND_DESKTOP, reinterpret_cast<POINT*>(rect), 2);
}

void CWnd::ScreenToClient(RECT* rect) const
{
    ::MapWindowPoints(HWND_DESKTOP, m_hWnd, reinterpret_cast<POINT*>(rect), 2);
}

void CWnd::Invalidate(BOOL erase) { ::InvalidateRect(m_hWnd, nullptr, erase); }
void CWnd::UpdateWindow() { ::UpdateWindow(m_hWnd); }

BOOL CWnd::RedrawWindow(const RECT* rect, HRGN region, UINT flags)
{
    return ::RedrawWindow(m_hWnd, rect, region, flags);
}

// With no callback given, the timer arrives as WM_TIMER and can be handled through the message
// maps.
UINT_PTR CWnd::SetTimer(UINT_PTR id, UINT elapse) { return ::SetTimer(m_hWnd, id, elapse, nullptr); }
BOOL CWnd::KillTimer(UINT_PTR id) { return ::KillTimer(m_hWnd, id); }

void CWnd::SetFont(HFONT font, BOOL redraw)
{
    SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font), redraw);
}

HFONT CWnd::GetFont() const { return reinterpret_cast<HFONT>(SendMessage(WM_GETFONT)); }

HICON CWnd::SetIcon(HICON icon, BOOL big)
{
    // The result is the icon that was set before; the window does not take ownership of either
    // one.
    return reinterpret_cast<HICON>(
        SendMessage(WM_SETICON, big ? ICON_BIG : ICON_SMALL, reinterpret_cast<LPARAM>(icon)));
}

BOOL CWnd::SetForegroundWindow() { return ::SetForegroundWindow(m_hWnd); }
HWND CWnd::SetFocus() { return ::SetFocus(m_hWnd); }

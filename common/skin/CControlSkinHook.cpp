#include "CControlSkinHook.h"
#include <commctrl.h>
#include <initializer_list>
#include <new>
#include <vector>
#include "CSkinnedAddress.h"
#include "CSkinnedCombo.h"
#include "CSkinnedComboEdit.h"
#include "CSkinnedDateTime.h"
#include "CSkinnedEdit.h"
#include "CSkinnedHeader.h"
#include "CSkinnedScrollBar.h"
#include "CSkinnedToolbar.h"
#include "CSkinnedTrackbar.h"
#include "CSkinnedUpDown.h"
#include "WindowClass.h"

namespace {

const UINT kHoverPeriod = 100;

bool IsSimpleCombo(HWND window)
{
    // The low two bits hold the combo type as a number: CBS_SIMPLE is 1, CBS_DROPDOWN 2 and
    // CBS_DROPDOWNLIST 3. They are compared as a whole, since a test of the bit of CBS_SIMPLE
    // alone would also accept 3.
    return window && IsWindowClass(window, "ComboBox") &&
           (GetWindowLongA(window, GWL_STYLE) & 3) == CBS_SIMPLE;
}

// Restores a procedure only where ours is still the one in place: a window
// subclassed again after us, or a handle now used by another window, is left alone.
void RestoreProc(HWND window, WNDPROC ours, WNDPROC previous)
{
    if (IsWindow(window) && GetWindowLongPtrA(window, GWLP_WNDPROC) == reinterpret_cast<LONG_PTR>(ours)) {
        SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous));
    }
}

}  // namespace

// Forwards to the static methods, so that controls and dialog records depend on SkinRegistry
// alone. Being nested, it can reach the private ForgetDialog.
class CControlSkinHook::Registry final : public SkinRegistry {
public:
    CSkinnedControl* Find(HWND window) override { return CControlSkinHook::Find(window); }
    HWND HotWindow() override { return CControlSkinHook::HotWindow(); }
    BOOL SkinControl(HWND window) override { return CControlSkinHook::SkinControl(window); }
    void Unskin(HWND window) override { CControlSkinHook::Unskin(window); }
    void ForgetDialog(HWND dialog) override { CControlSkinHook::ForgetDialog(dialog); }
};

SkinRegistry& CControlSkinHook::TheRegistry()
{
    static Registry registry;
    return registry;
}

CControlSkinHook::CControlSkinHook() : hotWindow_(nullptr), timer_(0) {}

// Runs when the static instance is destroyed at program exit. After an earlier RemoveAll the maps
// are empty and the timer is 0, so nothing is left to undo.
CControlSkinHook::~CControlSkinHook() { RemoveAll(); }

CControlSkinHook& CControlSkinHook::Instance()
{
    static CControlSkinHook hook;
    return hook;
}

void CControlSkinHook::Install()
{
    CControlSkinHook& hook = Instance();
    const DWORD thread = GetCurrentThreadId();
    if (hook.hooks_.count(thread)) return;
    HHOOK handle = SetWindowsHookExA(WH_CALLWNDPROC, HookProc, nullptr, thread);
    if (!handle) return;
    // Without room to remember it, the thread stays without skinning.
    try {
        hook.hooks_[thread] = handle;
    } catch (const std::bad_alloc&) {
        UnhookWindowsHookEx(handle);
    }
}

bool CControlSkinHook::IsInstalled() { return Instance().hooks_.count(GetCurrentThreadId()) != 0; }

LRESULT CALLBACK CControlSkinHook::HookProc(int code, WPARAM wParam, LPARAM lParam)
{
    CControlSkinHook& hook = Instance();
    auto found = hook.hooks_.find(GetCurrentThreadId());
    const HHOOK handle = found == hook.hooks_.end() ? nullptr : found->second;
    if (code == HC_ACTION) {
        const CWPSTRUCT* call = reinterpret_cast<const CWPSTRUCT*>(lParam);
        // A WH_CALLWNDPROC hook runs before the window's own procedure. The controls of the dialog
        // template exist by now; those the program adds while it handles WM_INITDIALOG are not
        // there yet for this walk.
        if (call && call->message == WM_INITDIALOG) SkinDialog(call->hwnd);
    }
    // Passed on whatever the code, so that other hooks of the thread get the message too.
    return CallNextHookEx(handle, code, wParam, lParam);
}

void CControlSkinHook::SkinDialog(HWND dialog)
{
    CControlSkinHook& hook = Instance();
    if (!dialog || hook.dialogs_.count(dialog)) return;
    if (GetWindowThreadProcessId(dialog, nullptr) != GetCurrentThreadId()) return;
    // The children are walked once: each step of a walk asks the system again,
    // and skinning makes no windows.
    std::vector<HWND> children;
    try {
        for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
            children.push_back(child);
    } catch (const std::bad_alloc&) {
        return;
    }
    for (HWND child : children) {
        if ((GetWindowLongA(child, GWL_STYLE) & WS_CHILD) && !IsWindowClass(child, "#32770")) SkinControl(child);
    }

    // SkinDialog runs inside the hook: an allocation that fails leaves the
    // dialog unskinned, and no exception may leave the hook. The map's entry is
    // made before the dialog is subclassed; a record that cannot be made puts
    // the dialog's own procedure back.
    std::unique_ptr<SkinnedDialogRecord>* slot = nullptr;
    try {
        slot = &hook.dialogs_[dialog];
    } catch (const std::bad_alloc&) {
        return;
    }
    const WNDPROC previous = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(dialog, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(DialogProc)));
    if (!previous) {
        hook.dialogs_.erase(dialog);
        return;
    }
    try {
        *slot = std::make_unique<SkinnedDialogRecord>(dialog, previous, TheRegistry());
    } catch (const std::bad_alloc&) {
        RestoreProc(dialog, DialogProc, previous);
        hook.dialogs_.erase(dialog);
        return;
    }

    for (HWND child : children) {
        if (CSkinnedControl* control = Find(child)) control->Redraw();
    }
}

BOOL CControlSkinHook::SkinControl(HWND window)
{
    CControlSkinHook& hook = Instance();
    if (!window || !IsWindow(window) || hook.controls_.count(window)) return FALSE;
    if (GetWindowThreadProcessId(window, nullptr) != GetCurrentThreadId()) return FALSE;
    bool madeChild = false;
    CSkinnedControl* control = nullptr;
    // A control whose skin cannot be allocated stays unskinned: no exception
    // may leave the hook or the window procedure this runs in.
    try {
        std::unique_ptr<CSkinnedControl> made = MakeForClass(window, &madeChild);
        if (!made) return madeChild ? TRUE : FALSE;
        // Remembered before it is subclassed, so its first message finds it.
        control = made.get();
        hook.controls_[window] = std::move(made);
    } catch (const std::bad_alloc&) {
        return madeChild ? TRUE : FALSE;
    }
    const WNDPROC previous = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(ControlProc)));
    if (!previous) {
        hook.controls_.erase(window);
        return madeChild ? TRUE : FALSE;
    }
    control->SetPreviousProc(previous);
    if (!hook.timer_) hook.timer_ = SetTimer(nullptr, 0, kHoverPeriod, TimerProc);
    // A date picker that shows an up-down control instead of its drop-down button.
    if (IsWindowClass(window, "SysDateTimePick32") && (GetWindowLongA(window, GWL_STYLE) & DTS_UPDOWN)) {
        SkinControl(GetWindow(window, GW_CHILD));
    }
    return TRUE;
}

bool CControlSkinHook::SkinChildren(HWND window)
{
    bool made = false;
    for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        // The call stands left of the ||, so it runs for each child; the other way round, the loop
        // would skin nothing more after its first success.
        made = SkinControl(child) || made;
    }
    return made;
}

std::unique_ptr<CSkinnedControl> CControlSkinHook::MakeForClass(HWND window, bool* madeChild)
{
    const LONG style = GetWindowLongA(window, GWL_STYLE);
    const bool clientEdge = (GetWindowLongA(window, GWL_EXSTYLE) & WS_EX_CLIENTEDGE) != 0;
    auto is = [window](const char* className) { return IsWindowClass(window, className); };
    SkinRegistry& registry = TheRegistry();

    if (is("Button")) return nullptr;
    if (is("ComboBox")) {
        // The frame belongs around the edit here, so the children are skinned instead of the
        // combo. The edit comes back through SkinControl and is recognised below by its parent.
        if ((style & 3) == CBS_SIMPLE) {
            *madeChild = SkinChildren(window);
            return nullptr;
        }
        return std::make_unique<CSkinnedCombo>(window, registry);
    }
    if (is("Edit")) {
        // Asked before the client edge test: the edit of a simple combo gets its frame with or
        // without that style.
        if (IsSimpleCombo(GetParent(window))) return std::make_unique<CSkinnedComboEdit>(window, registry);
        if (clientEdge) return std::make_unique<CSkinnedEdit>(window, registry);
        return nullptr;
    }
    for (const char* plain : {"ListBox", "SysListView32", "SysTreeView32", "ComboLBox", "msctls_hotkey32", "RichEdit",
                              "RichEdit20W"}) {
        if (is(plain)) return clientEdge ? std::make_unique<CSkinnedControl>(window, registry) : nullptr;
    }
    if (is("SysMonthCal32")) return std::make_unique<CSkinnedControl>(window, registry);
    // Both classes are containers around the control that is seen. Their first child is skinned by
    // its own class; without a child, SkinControl gets nullptr and returns FALSE.
    if (is("SHELLDLL_DefView") || is("ComboBoxEx32")) {
        *madeChild = SkinControl(GetWindow(window, GW_CHILD)) != FALSE;
        return nullptr;
    }
    if (is("SysDateTimePick32")) return clientEdge ? std::make_unique<CSkinnedDateTime>(window, registry) : nullptr;
    if (is("msctls_updown32")) return std::make_unique<CSkinnedUpDown>(window, registry);
    if (is("ScrollBar")) {
        // A size box or size grip has no arrows and no thumb to draw.
        if (style & (SBS_SIZEBOX | SBS_SIZEGRIP)) return nullptr;
        return std::make_unique<CSkinnedScrollBar>(window, registry);
    }
    if (is("SysIPAddress32")) return clientEdge ? std::make_unique<CSkinnedAddress>(window, registry) : nullptr;
    if (is("msctls_trackbar32")) return std::make_unique<CSkinnedTrackbar>(window, registry);
    if (is("SysHeader32")) return (style & HDS_BUTTONS) ? std::make_unique<CSkinnedHeader>(window, registry) : nullptr;
    if (is("ToolbarWindow32")) {
        // A flat toolbar is left alone together with its children. Otherwise this is the one class
        // where the window and its children can both be skinned.
        if (style & TBSTYLE_FLAT) return nullptr;
        *madeChild = SkinChildren(window);
        return std::make_unique<CSkinnedToolbar>(window, registry);
    }
    return nullptr;
}

void CControlSkinHook::Unskin(HWND window)
{
    CControlSkinHook& hook = Instance();
    auto found = hook.controls_.find(window);
    if (found == hook.controls_.end()) return;
    // Taken out of the map but kept alive to the end of the method, because its previous procedure
    // is still needed. A lookup from here on no longer finds it.
    std::unique_ptr<CSkinnedControl> control = std::move(found->second);
    hook.controls_.erase(found);
    RestoreProc(window, ControlProc, control->PreviousProc());
    // Windows can give the same handle to a later window, which must not pass for the hot one.
    if (hook.hotWindow_ == window) hook.hotWindow_ = nullptr;
    if (hook.controls_.empty() && hook.timer_) {
        KillTimer(nullptr, hook.timer_);
        hook.timer_ = 0;
    }
}

void CControlSkinHook::ForgetDialog(HWND dialog)
{
    CControlSkinHook& hook = Instance();
    auto found = hook.dialogs_.find(dialog);
    if (found == hook.dialogs_.end()) return;
    // As in Unskin, the record outlives its map entry until the procedure is restored. It is
    // deleted on return, so a record that asked for this must not touch its members afterwards.
    std::unique_ptr<SkinnedDialogRecord> record = std::move(found->second);
    hook.dialogs_.erase(found);
    RestoreProc(dialog, DialogProc, record->PreviousProc());
}

void CControlSkinHook::RemoveAll()
{
    CControlSkinHook& hook = Instance();
    // Unhooked first, so that no further dialog is skinned while the maps are emptied.
    for (auto& entry : hook.hooks_) UnhookWindowsHookEx(entry.second);
    hook.hooks_.clear();
    // Each pass starts again from begin(), so no iterator is carried past an erase.
    while (!hook.controls_.empty()) {
        auto first = hook.controls_.begin();
        RestoreProc(first->first, ControlProc, first->second->PreviousProc());
        hook.controls_.erase(first);
    }
    while (!hook.dialogs_.empty()) {
        auto first = hook.dialogs_.begin();
        RestoreProc(first->first, DialogProc, first->second->PreviousProc());
        hook.dialogs_.erase(first);
    }
    hook.hotWindow_ = nullptr;
    if (hook.timer_) {
        KillTimer(nullptr, hook.timer_);
        hook.timer_ = 0;
    }
}

CSkinnedControl* CControlSkinHook::Find(HWND window)
{
    if (!window) return nullptr;
    CControlSkinHook& hook = Instance();
    auto found = hook.controls_.find(window);
    return found == hook.controls_.end() ? nullptr : found->second.get();
}

HWND CControlSkinHook::HotWindow() { return Instance().hotWindow_; }

LRESULT CALLBACK CControlSkinHook::ControlProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (CSkinnedControl* control = Find(window)) return control->WindowProc(message, wParam, lParam);
    // Reached when a later subclass still holds ControlProc as its previous procedure after
    // Unskin: the object is gone, so the default handling answers.
    return DefWindowProcA(window, message, wParam, lParam);
}

LRESULT CALLBACK CControlSkinHook::DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    CControlSkinHook& hook = Instance();
    auto found = hook.dialogs_.find(window);
    if (found == hook.dialogs_.end()) return DefWindowProcA(window, message, wParam, lParam);
    // Nothing is read from the map entry after this call, since ForgetDialog may have removed it
    // meanwhile.
    return found->second->WindowProc(message, wParam, lParam);
}

VOID CALLBACK CControlSkinHook::TimerProc(HWND, UINT, UINT_PTR, DWORD) { CheckHover(); }

void CControlSkinHook::CheckHover()
{
    CControlSkinHook& hook = Instance();
    // While a window of this thread has captured the mouse, as during a drag, the hot look stays
    // where it is.
    if (hook.controls_.empty() || GetCapture()) return;
    POINT cursor = {};
    if (!GetCursorPos(&cursor)) return;
    const HWND under = WindowFromPoint(cursor);
    CSkinnedControl* control = Find(under);
    // A child that is not skinned itself stands for its parent, such as the edit inside a
    // drop-down combo.
    if (!control && under) control = Find(GetParent(under));

    // Ends the tick without drawing when the hot look is already right. With no skinned control
    // under the mouse it goes on, so that the previous one loses its hot look.
    if (control && !control->HotChanged(cursor)) return;
    const HWND target = control ? control->Window() : nullptr;
    // The previous control can be the target itself, when the mouse moves from one header item to
    // another. It is then drawn cold and hot again, which updates its hot item.
    if (CSkinnedControl* previous = Find(hook.hotWindow_)) {
        previous->SetHot(false);
        previous->Redraw();
    }
    hook.hotWindow_ = nullptr;
    // Drawing the previous one may have ended the new one: look it up again.
    if (CSkinnedControl* next = Find(target)) {
        next->SetHot(true);
        next->Redraw();
        hook.hotWindow_ = target;
    }
}

size_t CControlSkinHook::SkinnedControlCount() { return Instance().controls_.size(); }
size_t CControlSkinHook::SkinnedDialogCount() { return Instance().dialogs_.size(); }
bool CControlSkinHook::IsDialogSkinned(HWND dialog) { return Instance().dialogs_.count(dialog) != 0; }
bool CControlSkinHook::HoverTimerRunning() { return Instance().timer_ != 0; }

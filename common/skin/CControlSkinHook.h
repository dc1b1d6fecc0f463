#pragma once
#include <windows.h>
#include <map>
#include <memory>
#include "CSkinnedControl.h"
#include "SkinRegistry.h"
#include "SkinnedDialogRecord.h"

// Automatic flat skinning of the standard controls of every dialog of a thread.
// A program calls Install once on its user-interface thread before its first
// dialog; from then on each dialog of that thread has its edit fields, list
// boxes, list and tree views, combo boxes, date pickers, up-down controls,
// scroll bars, address fields, trackbars, button headers and toolbars
// subclassed when it is initialised, and flat frames drawn over them after
// they paint. Buttons and tab controls are never touched. A 100 ms timer
// follows the mouse for the hot looks. Every subclass is undone when its
// window is destroyed, and what is left at program exit.
class CControlSkinHook {
public:
    // Hooks the calling thread (once): its dialogs are skinned from now on.
    static void Install();
    // Skins the direct children of a dialog and subclasses the dialog; a
    // dialog already skinned is left as it is.
    static void SkinDialog(HWND dialog);
    // Skins one control by its window class; TRUE when it (or, for the classes
    // that delegate, one of its children) was skinned now.
    static BOOL SkinControl(HWND window);
    // Restores the control's previous procedure and forgets it.
    static void Unskin(HWND window);
    // Unhooks every thread and undoes every subclass (program exit).
    static void RemoveAll();

    // The skinned control of a window, nullptr when it is not skinned.
    static CSkinnedControl* Find(HWND window);
    // The skinned control that was last found under the mouse, or nullptr.
    static HWND HotWindow();
    // One tick of the hover timer: follows the mouse to the control under it.
    static void CheckHover();

    // State for diagnostics.
    static bool IsInstalled();  // for the calling thread
    static size_t SkinnedControlCount();
    static size_t SkinnedDialogCount();
    static bool IsDialogSkinned(HWND dialog);
    static bool HoverTimerRunning();

private:
    // The hook as the controls and dialog records see it (defined in the source).
    class Registry;
    static SkinRegistry& TheRegistry();

    CControlSkinHook();
    ~CControlSkinHook();
    CControlSkinHook(const CControlSkinHook&) = delete;
    CControlSkinHook& operator=(const CControlSkinHook&) = delete;
    static CControlSkinHook& Instance();

    // The frame for the window's class and styles; nullptr when the class is
    // left alone or its children are skinned instead (madeChild tells).
    static std::unique_ptr<CSkinnedControl> MakeForClass(HWND window, bool* madeChild);
    static bool SkinChildren(HWND window);
    static void ForgetDialog(HWND dialog);

    static LRESULT CALLBACK HookProc(int code, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK ControlProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    static VOID CALLBACK TimerProc(HWND window, UINT message, UINT_PTR id, DWORD time);

    std::map<DWORD, HHOOK> hooks_;
    std::map<HWND, std::unique_ptr<CSkinnedControl>> controls_;
    std::map<HWND, std::unique_ptr<SkinnedDialogRecord>> dialogs_;
    HWND hotWindow_;
    UINT_PTR timer_;
};

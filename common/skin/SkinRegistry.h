#pragma once
#include <windows.h>

class CSkinnedControl;

// What a skinned control and a skinned dialog ask of the skinning that owns
// them: the other skinned controls, the control under the mouse, and the end
// of their own subclass. CControlSkinHook answers; the controls know only this.
class SkinRegistry {
public:
    // The skinned control of a window, nullptr when it is not skinned.
    virtual CSkinnedControl* Find(HWND window) = 0;
    // The skinned control that was last found under the mouse, or nullptr.
    virtual HWND HotWindow() = 0;
    // Skins a control that a skinned dialog created later.
    virtual BOOL SkinControl(HWND window) = 0;
    // The control's window is gone: restores its procedure and deletes its object.
    virtual void Unskin(HWND window) = 0;
    // The skinned dialog's window is gone: deletes its record.
    virtual void ForgetDialog(HWND dialog) = 0;

protected:
    ~SkinRegistry() = default;
};

#pragma once
#include <windows.h>
#include "SkinRegistry.h"
#include "SkinWindowDC.h"

// One control subclassed by the skinning hook (CControlSkinHook). The control
// paints itself as always; after it has painted, the hook draws a thin flat
// frame over its border. This base is the plain frame; each kind of control
// that needs more derives from it. What it needs of the hook it asks through
// the SkinRegistry it is made with.
class CSkinnedControl {
public:
    CSkinnedControl(HWND window, SkinRegistry& registry);
    virtual ~CSkinnedControl();
    CSkinnedControl(const CSkinnedControl&) = delete;
    CSkinnedControl& operator=(const CSkinnedControl&) = delete;

    // The subclass procedure's handling of one message.
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    // Whether the hot look must be drawn again for the cursor (screen coordinates).
    virtual BOOL HotChanged(POINT cursor);
    // The device context and rectangle the frame is drawn into.
    virtual SkinWindowDC GetFrameDC(RECT* rect);
    virtual void DrawFrame(HDC dc, const RECT& rect);

    // Draws the frame now.
    void Redraw();

    HWND Window() const { return window_; }
    WNDPROC PreviousProc() const { return previous_; }
    void SetPreviousProc(WNDPROC previous) { previous_ = previous; }
    bool IsHot() const { return (flags_ & kHot) != 0; }
    void SetHot(bool hot);

    // Objects alive in this process.
    static long LiveCount();

protected:
    LRESULT PassOn(UINT message, WPARAM wParam, LPARAM lParam);
    // The handling every kind shares.
    LRESULT BaseWindowProc(UINT message, WPARAM wParam, LPARAM lParam);

    HWND window_;
    SkinRegistry& registry_;
    WNDPROC previous_;
    int hotItem_;

private:
    static const UINT kHot = 1;
    UINT flags_;
};

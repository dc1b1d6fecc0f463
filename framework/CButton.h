#pragma once
#include "CWnd.h"

// A button control. An owner-drawn button draws itself in DrawItem, which the
// parent's WM_DRAWITEM reaches through reflection.
class FW_API CButton : public CWnd {
public:
    CButton();
    ~CButton() override;

    virtual void DrawItem(LPDRAWITEMSTRUCT drawItem);

    UINT GetState() const;
    // The type and the low style bits (BS_PUSHBUTTON, BS_OWNERDRAW, ...).
    UINT GetButtonStyle() const;
    void SetButtonStyle(UINT style, BOOL redraw = TRUE);

protected:
    LRESULT OnReflectedDrawItem(WPARAM wParam, LPARAM lParam);

    const MessageMap* GetMessageMap() const override;
    static const MessageEntry messageEntries[];
    static const MessageMap messageMap;
};

#pragma once
#include "CWnd.h"

// A button control. An owner-drawn button draws itself in DrawItem, which the
// parent's WM_DRAWITEM reaches through reflection.
class FW_API CButton : public CWnd {
public:
    CButton();
    ~CButton() override;

    virtual void DrawItem(LPDRAWITEMSTRUCT drawItem);


protected:
    LRESULT OnReflectedDrawItem(WPARAM wParam, LPARAM lParam);

    const MessageMap* GetMessageMap() const override;
    static const MessageEntry messageEntries[];
    static const MessageMap messageMap;
};

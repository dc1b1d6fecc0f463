#pragma once
#include "CWnd.h"

// A static control. An owner-drawn one (SS_OWNERDRAW) draws itself in DrawItem,
// which the parent's WM_DRAWITEM reaches through reflection.
class FW_API CStatic : public CWnd {
public:
    CStatic();
    ~CStatic() override;

    virtual void DrawItem(LPDRAWITEMSTRUCT drawItem);

    HICON SetIcon(HICON icon);

protected:
    LRESULT OnReflectedDrawItem(WPARAM wParam, LPARAM lParam);

    const MessageMap* GetMessageMap() const override;
    static const MessageEntry messageEntries[];
    static const MessageMap messageMap;
};

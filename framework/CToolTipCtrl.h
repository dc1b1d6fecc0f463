#pragma once
#include "CWnd.h"

// A tooltip control whose tools are windows (TTF_IDISHWND). The owner relays
// the mouse messages of its tools with RelayEvent.
class FW_API CToolTipCtrl : public CWnd {
public:
    CToolTipCtrl();
    ~CToolTipCtrl() override;

    BOOL Create(CWnd* parent, DWORD style = 0);
    BOOL AddTool(CWnd* tool, const char* text);
    void UpdateTipText(const char* text, CWnd* tool);
    void Activate(BOOL activate);
    void RelayEvent(MSG* msg);
    int SetMaxTipWidth(int width);
};

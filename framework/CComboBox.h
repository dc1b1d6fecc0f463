#pragma once
#include "CWnd.h"

// A combo box control.
class FW_API CComboBox : public CWnd {
public:
    CComboBox();
    ~CComboBox() override;

    // The new item's index, CB_ERR or CB_ERRSPACE.
    int AddString(const char* text);
    // The selected item's index, CB_ERR for none.
    int GetCurSel() const;
    // -1 clears the selection.
    int SetCurSel(int index);
};

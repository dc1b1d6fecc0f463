#pragma once
#include "FrameworkApi.h"

class CWnd;

// Context of one DoDataExchange pass between a dialog and its members.
class FW_API CDataExchange {
public:
    CDataExchange(CWnd* dialog, bool saveAndValidate);
    CWnd* m_pDlgWnd;
    bool m_bSaveAndValidate;
};

// Subclasses the dialog's control with the given id onto the member object, once.
FW_API void DDX_Control(CDataExchange* dx, int id, CWnd& control);
// A check box's state and an integer: 0 clear, 1 checked, 2 indeterminate.
FW_API void DDX_Check(CDataExchange* dx, int id, int& value);

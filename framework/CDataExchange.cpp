/*
 * Moves values between dialog controls and variables, one DDX call per control; m_bSaveAndValidate
 * true reads from the control, false writes to it.
 */
#include "CDataExchange.h"
#include "CWnd.h"

CDataExchange::CDataExchange(CWnd* dialog, bool saveAndValidate)
    : m_pDlgWnd(dialog), m_bSaveAndValidate(saveAndValidate)
{
}

void DDX_Control(CDataExchange* dx, int id, CWnd& control)
{
    // A member that already has a window is left alone, so UpdateData can run repeatedly.
    if (control.m_hWnd || !dx || !dx->m_pDlgWnd) return;
    control.SubclassWindow(dx->m_pDlgWnd->GetDlgItem(id));
}

void DDX_Check(CDataExchange* dx, int id, int& value)
{
    if (!dx || !dx->m_pDlgWnd) return;
    HWND box = dx->m_pDlgWnd->GetDlgItem(id);
    if (dx->m_bSaveAndValidate) {
        value = static_cast<int>(::SendMessageA(box, BM_GETCHECK, 0, 0));
    } else {
        ::SendMessageA(box, BM_SETCHECK, static_cast<WPARAM>(value), 0);
    }
}

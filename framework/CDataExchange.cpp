#include "CDataExchange.h"
#include "CWnd.h"

CDataExchange::CDataExchange(CWnd* dialog, bool saveAndValidate)
    : m_pDlgWnd(dialog), m_bSaveAndValidate(saveAndValidate)
{
}

void DDX_Control(CDataExchange* dx, int id, CWnd& control)
{
    if (control.m_hWnd || !dx || !dx->m_pDlgWnd) return;
    control.SubclassWindow(dx->m_pDlgWnd->GetDlgItem(id));
}

/*
 * Borrows a context from GetDC and returns it after putting the selections back.
 */
#include "CClientDC.h"
#include "CWnd.h"

CClientDC::CClientDC(CWnd* window) : hwnd_(window ? window->m_hWnd : nullptr)
{
    // A null handle gets the context of the whole screen.
    m_hDC = ::GetDC(hwnd_);
}

CClientDC::~CClientDC()
{
    RestoreSelections();
    if (m_hDC) ::ReleaseDC(hwnd_, m_hDC);
    m_hDC = nullptr;
}

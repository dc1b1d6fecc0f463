/*
 * Brackets painting with BeginPaint and EndPaint, putting the selections back before the context
 * ends.
 */
#include "CPaintDC.h"
#include "CWnd.h"

CPaintDC::CPaintDC(CWnd* window) : m_ps(), hwnd_(window ? window->m_hWnd : nullptr)
{
    m_hDC = hwnd_ ? ::BeginPaint(hwnd_, &m_ps) : nullptr;
}

CPaintDC::~CPaintDC()
{
    RestoreSelections();
    if (hwnd_) ::EndPaint(hwnd_, &m_ps);
    m_hDC = nullptr;
}

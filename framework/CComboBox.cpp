/*
 * Wraps combo box messages: each operation sends one to the control and returns its answer as an
 * int.
 */
#include "CComboBox.h"

CComboBox::CComboBox() {}
CComboBox::~CComboBox() {}

int CComboBox::AddString(const char* text)
{
    return static_cast<int>(SendMessage(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text ? text : "")));
}

int CComboBox::GetCurSel() const { return static_cast<int>(SendMessage(CB_GETCURSEL)); }

int CComboBox::SetCurSel(int index) { return static_cast<int>(SendMessage(CB_SETCURSEL, static_cast<WPARAM>(index))); }

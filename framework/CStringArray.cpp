/*
 * Implements a string list over a vector that tolerates indexes out of range: reads give an empty
 * string, insert positions are clamped, and removals are cut short or ignored.
 */
#include "CStringArray.h"

CStringArray::CStringArray() = default;
CStringArray::~CStringArray() = default;

int CStringArray::GetSize() const { return static_cast<int>(items_.size()); }
bool CStringArray::IsEmpty() const { return items_.empty(); }

CString CStringArray::GetAt(int index) const
{
    return index >= 0 && index < GetSize() ? items_[index] : CString();
}

const CString& CStringArray::operator[](int index) const
{
    // Static, so the reference returned for a bad index stays valid after the call.
    static const CString empty;
    return index >= 0 && index < GetSize() ? items_[index] : empty;
}

int CStringArray::Add(const char* text)
{
    items_.emplace_back(text);
    return GetSize() - 1;
}

void CStringArray::InsertAt(int index, const char* text)
{
    if (index < 0) index = 0;
    if (index > GetSize()) index = GetSize();
    items_.insert(items_.begin() + index, CString(text));
}

void CStringArray::RemoveAt(int index, int count)
{
    if (index < 0 || count <= 0 || index >= GetSize()) return;
    // With 5 items, index 3 and count 4 give end 5, so items 3 and 4 go.
    int end = index + count > GetSize() ? GetSize() : index + count;
    items_.erase(items_.begin() + index, items_.begin() + end);
}

void CStringArray::RemoveAll() { items_.clear(); }

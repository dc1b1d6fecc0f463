/*
 * Declares a string list addressed by int index; it cannot be copied, so it has to be passed by
 * reference or pointer.
 */
#pragma once
#include <vector>
#include "CString.h"

// Growable array of strings.
class FW_API CStringArray {
public:
    CStringArray();
    ~CStringArray();
    CStringArray(const CStringArray&) = delete;
    CStringArray& operator=(const CStringArray&) = delete;

    int GetSize() const;
    bool IsEmpty() const;
    CString GetAt(int index) const;
    // A reference to an element holds only until the array changes.
    const CString& operator[](int index) const;
    int Add(const char* text);
    void InsertAt(int index, const char* text);
    void RemoveAt(int index, int count = 1);
    void RemoveAll();

private:
    std::vector<CString> items_;
};

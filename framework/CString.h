#pragma once
#include <windows.h>
#include <string>
#include "FrameworkApi.h"

// ANSI text string with value semantics. All storage is managed inside the
// framework DLL, so strings can be passed freely between programs and plug-ins.
class FW_API CString {
public:
    CString();
    CString(const CString& other);
    CString(const char* text);
    CString(const char* text, int length);
    ~CString();

    CString& operator=(const CString& other);
    CString& operator=(const char* text);
    CString& operator+=(const CString& other);
    CString& operator+=(const char* text);
    CString& operator+=(char ch);

    int GetLength() const;
    bool IsEmpty() const;
    void Empty();
    operator const char*() const;
    const char* c_str() const;
    char GetAt(int index) const;

    // Writable buffer of at least minLength characters plus the terminator;
    // ReleaseBuffer takes the length from the terminator (or newLength when >= 0).
    char* GetBuffer(int minLength);
    void ReleaseBuffer(int newLength = -1);

    void Format(const char* format, ...) __attribute__((format(printf, 2, 3)));
    void FormatV(const char* format, va_list args);
    BOOL LoadString(UINT id, HINSTANCE module = nullptr);

    int Find(const char* sub, int start = 0) const;
    int Find(char ch, int start = 0) const;
    int ReverseFind(char ch) const;
    CString Left(int count) const;
    CString Mid(int first) const;
    CString Mid(int first, int count) const;
    CString Right(int count) const;
    void MakeLower();
    int Compare(const char* other) const;
    int CompareNoCase(const char* other) const;

    friend FW_API CString operator+(const CString& a, const CString& b);
    friend FW_API CString operator+(const CString& a, const char* b);
    friend FW_API CString operator+(const char* a, const CString& b);
    friend FW_API bool operator==(const CString& a, const char* b);
    friend FW_API bool operator==(const CString& a, const CString& b);
    friend FW_API bool operator!=(const CString& a, const char* b);

private:
    std::string text_;
};

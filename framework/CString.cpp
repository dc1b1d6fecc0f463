/*
 * A string class over the std::string text_, counting in bytes. Construction, assignment and
 * comparison treat null text as empty, and searches answer -1 when nothing is found. GetBuffer and
 * ReleaseBuffer belong together: between the two calls the length covers the whole buffer, not
 * just the text. Format and LoadString build their result in a separate buffer and then assign it.
 */
#include "CString.h"
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <vector>

CString::CString() = default;
CString::CString(const CString& other) = default;
CString::CString(const char* text) : text_(text ? text : "") {}
// A null text or a negative length gives an empty string. Otherwise length bytes must be readable,
// since the copy does not stop at a zero.
CString::CString(const char* text, int length) : text_(text ? text : "", text && length > 0 ? length : 0) {}
CString::~CString() = default;

CString& CString::operator=(const CString& other) = default;
CString& CString::operator=(const char* text) { text_ = text ? text : ""; return *this; }
CString& CString::operator+=(const CString& other) { text_ += other.text_; return *this; }
CString& CString::operator+=(const char* text) { if (text) text_ += text; return *this; }
CString& CString::operator+=(char ch) { text_ += ch; return *this; }

int CString::GetLength() const { return static_cast<int>(text_.size()); }
bool CString::IsEmpty() const { return text_.empty(); }
void CString::Empty() { text_.clear(); }
CString::operator const char*() const { return text_.c_str(); }
const char* CString::c_str() const { return text_.c_str(); }
char CString::GetAt(int index) const
{
    return index >= 0 && index < GetLength() ? text_[index] : '\0';
}

char* CString::GetBuffer(int minLength)
{
    // GetBuffer(260) on a text of 3 characters makes the length 260, filled up with zeros, until
    // ReleaseBuffer cuts it back.
    if (minLength > GetLength()) text_.resize(minLength);
    return &text_[0];
}

void CString::ReleaseBuffer(int newLength)
{
    // A negative length means up to the first zero; the search is bounded by the size in case the
    // buffer was filled completely.
    if (newLength < 0) newLength = static_cast<int>(strnlen(text_.c_str(), text_.size()));
    if (newLength > GetLength()) newLength = GetLength();
    text_.resize(newLength);
}

void CString::Format(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    FormatV(format, args);
    va_end(args);
}

void CString::FormatV(const char* format, va_list args)
{
    va_list probe;
    // The measuring call uses up the list it is given, so it gets a copy and args stays usable for
    // the second call.
    va_copy(probe, args);
    int length = vsnprintf(nullptr, 0, format, probe);
    va_end(probe);
    if (length < 0) { text_.clear(); return; }
    // One more byte for the terminator, which is not assigned. The separate buffer lets an
    // argument point into this string's own text.
    std::vector<char> buffer(length + 1);
    vsnprintf(buffer.data(), buffer.size(), format, args);
    text_.assign(buffer.data(), length);
}

BOOL CString::LoadString(UINT id, HINSTANCE module)
{
    if (!module) module = GetModuleHandleA(nullptr);
    // String tables are stored as UTF-16: read the resource directly, then
    // convert to the ANSI code page.
    HRSRC block = FindResourceA(module, MAKEINTRESOURCEA((id >> 4) + 1), MAKEINTRESOURCEA(6));
    if (!block) return FALSE;
    HGLOBAL loaded = LoadResource(module, block);
    const WCHAR* entry = loaded ? static_cast<const WCHAR*>(LockResource(loaded)) : nullptr;
    DWORD size = SizeofResource(module, block) / sizeof(WCHAR);
    if (!entry) return FALSE;
    const WCHAR* end = entry + size;
    // A block holds 16 entries, each a length word followed by that many characters without a
    // terminator. Id 2514 is in block 158 (2514 / 16 + 1) at position 2, so two entries are
    // skipped.
    for (UINT i = 0; i < (id & 15); ++i) {
        if (entry >= end) return FALSE;
        entry += 1 + *entry;
    }
    // A length of 0 marks an id without a string; the old text is kept then.
    if (entry >= end || *entry == 0) return FALSE;
    int wideLength = *entry;
    if (entry + 1 + wideLength > end) return FALSE;
    // With no output buffer the call only returns the number of bytes needed.
    int length = WideCharToMultiByte(CP_ACP, 0, entry + 1, wideLength, nullptr, 0, nullptr, nullptr);
    std::vector<char> buffer(length + 1);
    WideCharToMultiByte(CP_ACP, 0, entry + 1, wideLength, buffer.data(), length, nullptr, nullptr);
    text_.assign(buffer.data(), length);
    return TRUE;
}

int CString::Find(const char* sub, int start) const
{
    // A start equal to the length is valid; only an empty sub is found there.
    if (!sub || start < 0 || start > GetLength()) return -1;
    size_t at = text_.find(sub, start);
    return at == std::string::npos ? -1 : static_cast<int>(at);
}

int CString::Find(char ch, int start) const
{
    if (start < 0 || start > GetLength()) return -1;
    size_t at = text_.find(ch, start);
    return at == std::string::npos ? -1 : static_cast<int>(at);
}

int CString::ReverseFind(char ch) const
{
    size_t at = text_.rfind(ch);
    return at == std::string::npos ? -1 : static_cast<int>(at);
}

CString CString::Left(int count) const
{
    if (count < 0) count = 0;
    CString result;
    result.text_ = text_.substr(0, count);
    return result;
}

CString CString::Mid(int first) const { return Mid(first, GetLength()); }

CString CString::Mid(int first, int count) const
{
    if (first < 0) first = 0;
    CString result;
    // substr throws for a position beyond the end, hence the test; a count that is too large is
    // simply cut.
    if (first < GetLength() && count > 0) result.text_ = text_.substr(first, count);
    return result;
}

CString CString::Right(int count) const
{
    if (count <= 0) return CString();
    if (count > GetLength()) count = GetLength();
    // Right(2) of a 5-character text is Mid(3). The limit above keeps this position from going
    // below 0.
    return Mid(GetLength() - count);
}

void CString::MakeLower() { CharLowerBuffA(&text_[0], static_cast<DWORD>(text_.size())); }
int CString::Compare(const char* other) const { return strcmp(text_.c_str(), other ? other : ""); }
// Follows the user's locale, while Compare goes by byte values, so the two can order texts
// differently.
int CString::CompareNoCase(const char* other) const { return lstrcmpiA(text_.c_str(), other ? other : ""); }
CString operator+(const CString& a, const CString& b) { CString r(a); r += b; return r; }
CString operator+(const CString& a, const char* b) { CString r(a); r += b; return r; }
CString operator+(const char* a, const CString& b) { CString r(a); r += b; return r; }
bool operator==(const CString& a, const char* b) { return a.Compare(b) == 0; }
// Compares the full length including embedded zeros; the overload above stops at the first zero.
bool operator==(const CString& a, const CString& b) { return a.text_ == b.text_; }
bool operator!=(const CString& a, const char* b) { return !(a == b); }

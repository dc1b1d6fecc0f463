/*
 * Asks the file system for a single entry by its full path and returns the name from the find
 * data, in a wide and an ANSI form that differ in the call used and in how the text is converted.
 */
#include "LongPathName.h"
#include <windows.h>
#include "CodePageText.h"
#include "ScopedFind.h"

namespace {

typedef HANDLE(WINAPI* FindFirstFileWFunction)(LPCWSTR, LPWIN32_FIND_DATAW);

FindFirstFileWFunction FindFirstWide()
{
    return reinterpret_cast<FindFirstFileWFunction>(GetProcAddress(GetModuleHandleA("kernel32.dll"), "FindFirstFileW"));
}

bool IsLeadByte(unsigned char byte) { return IsDBCSLeadByte(byte) != FALSE; }

}  // namespace

bool LongPathName::StoredNameWide(const Text& path, Text* name)
{
    const FindFirstFileWFunction findFirst = FindFirstWide();
    if (findFirst == nullptr || path.empty())
        return false;
    // Copies unit for unit, which keeps UTF-16 intact because WCHAR and char16_t are both 16 bits
    // wide on Windows.
    const std::wstring wide(path.begin(), path.end());
    WIN32_FIND_DATAW found;
    ScopedFind search(findFirst(wide.c_str(), &found));
    if (!search.IsValid())
        return false;
    // Ends the fixed array before it is read as a string, so the read cannot run past it.
    found.cFileName[MAX_PATH - 1] = L'\0';
    const std::wstring stored(found.cFileName);
    name->assign(stored.begin(), stored.end());
    return true;
}

bool LongPathName::StoredNameAnsi(const Text& path, Text* name)
{
    const std::string ansi = CodePageText::Encode(path);
    WIN32_FIND_DATAA found;
    ScopedFind search(FindFirstFileA(ansi.c_str(), &found));
    if (!search.IsValid())
        return false;
    found.cFileName[MAX_PATH - 1] = '\0';
    if (!CodePageText::Decode(found.cFileName, &IsLeadByte, name))
        name->clear();
    return true;
}

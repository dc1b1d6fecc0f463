#include "SystemPathCheck.h"
#include <windows.h>
#include "CodePageText.h"
#include "LongPathName.h"

namespace {

typedef PathInside::Text Text;
typedef WCHAR(WINAPI* UpcaseFunction)(WCHAR);

bool IsLeadByte(unsigned char byte) { return IsDBCSLeadByte(byte) != FALSE; }

// The system's own case rule for names, the one its file systems compare with.
char16_t UpcaseNt(char16_t unit)
{
    const UpcaseFunction upcase =
        reinterpret_cast<UpcaseFunction>(GetProcAddress(GetModuleHandleA("ntdll.dll"), "RtlUpcaseUnicodeChar"));
    return upcase != nullptr ? static_cast<char16_t>(upcase(static_cast<WCHAR>(unit))) : PathInside::UpcaseTable(unit);
}

bool WideToAnsi(const std::wstring& wide, std::string* ansi)
{
    // Empty text is settled first, because the conversion call rejects a zero length and that
    // would look like a failure.
    if (wide.empty()) {
        ansi->clear();
        return true;
    }
    const int wideLength = static_cast<int>(wide.size());
    BOOL usedDefault = FALSE;
    // This call only measures; usedDefault reports a character that the code page lacks and that
    // would be replaced, so such text is refused.
    const int size = WideCharToMultiByte(CP_ACP, 0, wide.data(), wideLength, nullptr, 0, nullptr, &usedDefault);
    if (size <= 0 || usedDefault)
        return false;
    std::string result(static_cast<size_t>(size), '\0');
    if (WideCharToMultiByte(CP_ACP, 0, wide.data(), wideLength, &result[0], size, nullptr, &usedDefault) != size ||
        usedDefault)
        return false;
    ansi->swap(result);
    return true;
}

bool AnsiToWide(const std::string& ansi, std::wstring* wide)
{
    if (ansi.empty()) {
        wide->clear();
        return true;
    }
    const int ansiLength = static_cast<int>(ansi.size());
    const int size = MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, ansi.data(), ansiLength, nullptr, 0);
    if (size <= 0)
        return false;
    std::wstring result(static_cast<size_t>(size), L'\0');
    if (MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, ansi.data(), ansiLength, &result[0], size) != size)
        return false;
    wide->swap(result);
    return true;
}

PathInside::FileSystem FileSystemOf(SystemPathCheck::Family family)
{
    PathInside::FileSystem fileSystem;
    if (family == SystemPathCheck::kNt) {
        fileSystem.upcase = &UpcaseNt;
        fileSystem.storedName = &LongPathName::StoredNameWide;
    } else {
        // Windows 9x folds the letters of its code page by rules of its own;
        // ASCII alone never takes two names it keeps apart for one.
        fileSystem.upcase = &PathInside::UpcaseAscii;
        fileSystem.storedName = &LongPathName::StoredNameAnsi;
    }
    return fileSystem;
}

}  // namespace

SystemPathCheck::Family SystemPathCheck::Running()
{
    // The high bit of GetVersion is clear on the NT family and set on Windows 9x.
    return (GetVersion() & 0x80000000u) != 0 ? kWindows9x : kNt;
}

bool SystemPathCheck::ToCharacters(const std::string& ansi, Family family, Text* characters)
{
    // A path with an embedded null would be checked whole here but cut at the null by a call that
    // takes a C string.
    if (ansi.find('\0') != std::string::npos)
        return false;
    if (family == kWindows9x)
        return CodePageText::Decode(ansi, &IsLeadByte, characters);
    // Code pages map several byte sequences to one character (and best-fit
    // characters the other way): only text that comes back byte for byte names
    // the same file in both forms.
    std::wstring wide;
    std::string back;
    if (!AnsiToWide(ansi, &wide) || !WideToAnsi(wide, &back) || back != ansi)
        return false;
    characters->assign(wide.begin(), wide.end());
    return true;
}

bool SystemPathCheck::ToAnsi(const Text& characters, Family family, std::string* ansi)
{
    if (characters.find(u'\0') != Text::npos)
        return false;
    if (family == kWindows9x) {
        *ansi = CodePageText::Encode(characters);
        return true;
    }
    const std::wstring wide(characters.begin(), characters.end());
    std::string result;
    std::wstring back;
    // The way back catches best-fit replacements, which usedDefault does not report: a character
    // swapped for a similar one comes back different from wide.
    if (!WideToAnsi(wide, &result) || !AnsiToWide(result, &back) || back != wide)
        return false;
    ansi->swap(result);
    return true;
}

bool SystemPathCheck::Inside(const std::string& path, const std::vector<std::string>& folders, std::string* checked)
{
    return Inside(path, folders, checked, Running());
}

bool SystemPathCheck::Inside(const std::string& path, const std::vector<std::string>& folders, std::string* checked,
                             PathInside::StoredNames* remembered)
{
    return Inside(path, folders, checked, Running(), remembered);
}

bool SystemPathCheck::Inside(const std::string& path, const std::vector<std::string>& folders, std::string* checked,
                             Family family, PathInside::StoredNames* remembered)
{
    Text pathText;
    if (!ToCharacters(path, family, &pathText))
        return false;
    std::vector<Text> folderTexts;
    for (const std::string& folder : folders) {
        Text folderText;
        if (ToCharacters(folder, family, &folderText))
            folderTexts.push_back(folderText);
    }
    PathInside::FileSystem fileSystem = FileSystemOf(family);
    fileSystem.remembered = remembered;
    Text checkedText;
    if (!PathInside::CheckAny(pathText, folderTexts, &fileSystem, &checkedText))
        return false;
    // The form to act on must itself be ANSI text that names the same file.
    std::string checkedAnsi;
    if (!ToAnsi(checkedText, family, &checkedAnsi) || checkedAnsi.size() >= MAX_PATH)
        return false;
    if (checked != nullptr)
        *checked = checkedAnsi;
    return true;
}

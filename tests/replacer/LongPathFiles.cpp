/*
 * Creates, writes, probes and deletes files and folders by handing the wide Win32 functions a
 * prefixed path built by Wide. Callers pass absolute paths with backslashes, since the prefix
 * switches off the system's path normalisation. RemoveTree calls itself for subfolders and builds
 * each child path in narrow form, so that path goes through Wide again.
 */
#include "LongPathFiles.h"
#include <windows.h>

namespace {

std::wstring Wide(const std::string& path)
{
    std::wstring wide = L"\\\\?\\";
    // The cast through unsigned char keeps bytes above 0x7F from being sign-extended: 0xE9 becomes
    // U+00E9, not U+FFE9.
    for (char ch : path)
        wide += static_cast<wchar_t>(static_cast<unsigned char>(ch));
    return wide;
}

}  // namespace

bool LongPathFiles::CreateFolder(const std::string& path)
{
    return CreateDirectoryW(Wide(path).c_str(), nullptr) != FALSE;
}

bool LongPathFiles::Write(const std::string& path, const std::string& bytes)
{
    HANDLE file = CreateFileW(Wide(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    DWORD written = 0;
    const BOOL ok = WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    CloseHandle(file);
    return ok && written == bytes.size();
}

bool LongPathFiles::Exists(const std::string& path)
{
    return GetFileAttributesW(Wide(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

void LongPathFiles::RemoveTree(const std::string& path)
{
    WIN32_FIND_DATAW entry;
    HANDLE search = FindFirstFileW((Wide(path) + L"\\*").c_str(), &entry);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            const std::wstring name = entry.cFileName;
            if (name == L"." || name == L"..")
                continue;
            std::string narrow;
            for (wchar_t ch : name)
                narrow += static_cast<char>(ch);
            const std::string full = path + "\\" + narrow;
            if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                RemoveTree(full);
            else
                DeleteFileW(Wide(full).c_str());
        } while (FindNextFileW(search, &entry));
        FindClose(search);
    }
    // Windows removes only empty folders, so this comes after the loop and after the search handle
    // is closed.
    RemoveDirectoryW(Wide(path).c_str());
}

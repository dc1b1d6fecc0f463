/*
 * Works on path texts alone: joining, deriving a pending file's target, lower-casing and trimming.
 * The functions share no state; those that fill a buffer empty it before checking the paths, so a
 * refused path leaves an empty string there.
 */
#include "ReplacerPath.h"
#include <cstring>

namespace {

char LowerAscii(char ch)
{
    return ch >= 'A' && ch <= 'Z' ? static_cast<char>(ch - 'A' + 'a') : ch;
}

}  // namespace

bool ReplacerPath::Join(const char* folder, const char* name, char* out, size_t outSize)
{
    if (out == nullptr || outSize == 0)
        return false;
    out[0] = '\0';
    if (folder == nullptr || name == nullptr)
        return false;
    const size_t folderLength = std::strlen(folder);
    const size_t nameLength = std::strlen(name);
    // Counts the separator and leaves room for the terminator: with outSize 260, a result of 259
    // characters fits and one of 260 is refused.
    if (folderLength + 1 + nameLength >= outSize)
        return false;
    std::memcpy(out, folder, folderLength);
    out[folderLength] = '\\';
    std::memcpy(out + folderLength + 1, name, nameLength + 1);
    return true;
}

bool ReplacerPath::TargetOfPending(const char* pending, char* target, size_t targetSize)
{
    if (target == nullptr || targetSize == 0)
        return false;
    target[0] = '\0';
    if (pending == nullptr)
        return false;
    const char* dot = std::strrchr(pending, '.');
    const char* slash = std::strrchr(pending, '\\');
    const char* name = slash != nullptr ? slash + 1 : pending;
    // In "C:\a.b\file" the last dot belongs to the folder, so there is nothing to cut.
    // "C:\prod\app.exe.zelpnd" passes and gives "C:\prod\app.exe".
    if (dot == nullptr || dot <= name)
        return false;
    // A name of dots and blanks alone ("..zelpnd" gives ".") would name the
    // folder itself or its parent once Windows drops them.
    if (std::strspn(name, ". ") >= static_cast<size_t>(dot - name))
        return false;
    const size_t length = static_cast<size_t>(dot - pending);
    if (length >= targetSize)
        return false;
    std::memcpy(target, pending, length);
    target[length] = '\0';
    return true;
}

void ReplacerPath::ToLower(char* text)
{
    for (; text != nullptr && *text != '\0'; ++text)
        *text = LowerAscii(*text);
}

bool ReplacerPath::IsNeverRestarted(const char* path)
{
    if (path == nullptr)
        return false;
    std::string lower(path);
    for (char& ch : lower)
        ch = LowerAscii(ch);
    // The whole path is searched, so the text in a folder name or inside a longer file name
    // matches too.
    return lower.find("voraza.exe") != std::string::npos;
}

std::string ReplacerPath::TrimTrailingBackslashes(const std::string& folder)
{
    // A drive root loses its backslash as well: "C:\" gives "C:". A text of backslashes alone
    // gives an empty string.
    const size_t end = folder.find_last_not_of('\\');
    return end == std::string::npos ? std::string() : folder.substr(0, end + 1);
}

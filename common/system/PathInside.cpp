#include "PathInside.h"
#include <cstring>

namespace {

char LowerAscii(char ch)
{
    return ch >= 'A' && ch <= 'Z' ? static_cast<char>(ch - 'A' + 'a') : ch;
}

bool SameText(const std::string& a, const std::string& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (LowerAscii(a[i]) != LowerAscii(b[i]))
            return false;
    }
    return true;
}

// Names Windows takes for devices in any folder and with any extension.
bool IsDeviceName(const std::string& segment)
{
    std::string base = segment.substr(0, segment.find('.'));
    while (!base.empty() && base.back() == ' ')
        base.pop_back();
    static const char* const kDevices[] = {"con", "prn", "aux", "nul", "conin$", "conout$", "clock$"};
    for (const char* device : kDevices) {
        if (SameText(base, device))
            return true;
    }
    if (base.size() == 4 && base[3] >= '1' && base[3] <= '9') {
        const std::string stem = base.substr(0, 3);
        return SameText(stem, "com") || SameText(stem, "lpt");
    }
    return false;
}

// A name that Windows would read as written: no wildcard or reserved character,
// no stream, no device, and no trailing dot or blank that it would drop.
bool IsPlainName(const std::string& segment)
{
    for (char ch : segment) {
        const unsigned char code = static_cast<unsigned char>(ch);
        if (code < 0x20 || std::strchr("*?\"<>|:", ch) != nullptr)
            return false;
    }
    const char last = segment.back();
    return last != '.' && last != ' ' && !IsDeviceName(segment);
}

struct Parsed {
    std::string root;                    // "C:" or "\\server\share"
    std::vector<std::string> segments;  // below the root
};

bool Parse(const std::string& path, bool allowUnc, Parsed* parsed)
{
    std::string text(path);
    for (char& ch : text) {
        if (ch == '/')
            ch = '\\';
    }
    size_t start = 0;
    if (text.size() >= 3 && ((text[0] >= 'A' && text[0] <= 'Z') || (text[0] >= 'a' && text[0] <= 'z')) &&
        text[1] == ':' && text[2] == '\\') {
        parsed->root = text.substr(0, 2);
        parsed->root[0] = static_cast<char>(parsed->root[0] & ~0x20);
        start = 3;
    } else if (text.compare(0, 2, "\\\\") == 0) {
        // \\?\ and \\.\ reach past the file system's own rules; they are no UNC paths.
        if (!allowUnc || text.size() < 3 || text[2] == '?' || text[2] == '.')
            return false;
        const size_t server = text.find('\\', 2);
        if (server == std::string::npos)
            return false;
        const size_t share = text.find('\\', server + 1);
        const std::string serverName = text.substr(2, server - 2);
        const std::string shareName =
            text.substr(server + 1, share == std::string::npos ? std::string::npos : share - server - 1);
        if (serverName.empty() || shareName.empty() || !IsPlainName(serverName) || !IsPlainName(shareName))
            return false;
        parsed->root = "\\\\" + serverName + "\\" + shareName;
        start = share == std::string::npos ? text.size() : share + 1;
    } else {
        // Relative, or rooted on the current drive, or a native "\??\" form.
        return false;
    }
    while (start < text.size()) {
        size_t end = text.find('\\', start);
        if (end == std::string::npos)
            end = text.size();
        const std::string segment = text.substr(start, end - start);
        start = end + 1;
        if (segment.empty() || segment == ".")
            continue;
        if (segment == "..") {
            if (parsed->segments.empty())
                return false;
            parsed->segments.pop_back();
            continue;
        }
        if (!IsPlainName(segment))
            return false;
        parsed->segments.push_back(segment);
    }
    return true;
}

std::string Join(const Parsed& parsed)
{
    std::string text = parsed.root;
    if (parsed.segments.empty())
        return text + "\\";
    for (const std::string& segment : parsed.segments)
        text += "\\" + segment;
    return text;
}

// Canonical text, mapped to its long form and checked again: the long form
// comes from the file system and must follow the same rules.
bool CanonicalLong(const std::string& path, bool allowUnc, PathInside::LongForm longForm, Parsed* parsed)
{
    Parsed first;
    if (!Parse(path, allowUnc, &first))
        return false;
    if (longForm == nullptr) {
        *parsed = first;
        return true;
    }
    return Parse(longForm(Join(first)), allowUnc, parsed);
}

}  // namespace

bool PathInside::Canonical(const std::string& path, bool allowUnc, std::string* canonical)
{
    Parsed parsed;
    if (!Parse(path, allowUnc, &parsed))
        return false;
    *canonical = Join(parsed);
    return true;
}

bool PathInside::Check(const std::string& path, const std::string& folder, LongForm longForm)
{
    Parsed folderParts;
    if (!CanonicalLong(folder, true, longForm, &folderParts))
        return false;
    const bool folderIsUnc = folderParts.root.size() > 2;
    Parsed pathParts;
    if (!CanonicalLong(path, folderIsUnc, longForm, &pathParts))
        return false;
    if (!SameText(pathParts.root, folderParts.root) || pathParts.segments.size() <= folderParts.segments.size())
        return false;
    for (size_t i = 0; i < folderParts.segments.size(); ++i) {
        if (!SameText(pathParts.segments[i], folderParts.segments[i]))
            return false;
    }
    return true;
}

bool PathInside::CheckAny(const std::string& path, const std::vector<std::string>& folders, LongForm longForm)
{
    for (const std::string& folder : folders) {
        if (Check(path, folder, longForm))
            return true;
    }
    return false;
}

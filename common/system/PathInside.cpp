#include "PathInside.h"

namespace {

typedef PathInside::Text Text;

const char16_t kBackslash = u'\\';

PathInside::Upcase UpcaseOf(const PathInside::FileSystem* fileSystem)
{
    return fileSystem != nullptr && fileSystem->upcase != nullptr ? fileSystem->upcase : &PathInside::UpcaseTable;
}

bool SameName(const Text& a, const Text& b, PathInside::Upcase upcase)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i] != b[i] && upcase(a[i]) != upcase(b[i]))
            return false;
    }
    return true;
}

// A name given in ASCII, as the file system's compare sees it.
bool IsAsciiName(const Text& text, const char* name, PathInside::Upcase upcase)
{
    size_t i = 0;
    for (; name[i] != '\0'; ++i) {
        if (i >= text.size() || upcase(text[i]) != upcase(static_cast<char16_t>(name[i])))
            return false;
    }
    return i == text.size();
}

// The digits a COM or LPT device takes, the superscript ones included.
bool IsDeviceDigit(char16_t unit)
{
    return (unit >= u'0' && unit <= u'9') || unit == 0x00B9 || unit == 0x00B2 || unit == 0x00B3;
}

// Names Windows takes for devices in any folder and with any extension.
bool IsDeviceName(const Text& segment, PathInside::Upcase upcase)
{
    Text base = segment.substr(0, segment.find(u'.'));
    while (!base.empty() && base.back() == u' ')
        base.pop_back();
    static const char* const kDevices[] = {"con", "prn", "aux", "nul", "conin$", "conout$", "clock$"};
    for (const char* device : kDevices) {
        if (IsAsciiName(base, device, upcase))
            return true;
    }
    if (base.size() == 4 && IsDeviceDigit(base[3])) {
        const Text stem = base.substr(0, 3);
        return IsAsciiName(stem, "com", upcase) || IsAsciiName(stem, "lpt", upcase);
    }
    return false;
}

bool IsReserved(char16_t unit)
{
    if (unit < 0x20)
        return true;
    for (const char* reserved = "*?\"<>|:\\/"; *reserved != '\0'; ++reserved) {
        if (unit == static_cast<char16_t>(*reserved))
            return true;
    }
    return false;
}

// A name that Windows would read as written: no separator, wildcard or reserved
// character, no stream, no device, and no trailing dot or blank that it would drop.
bool IsPlainName(const Text& segment, PathInside::Upcase upcase)
{
    if (segment.empty())
        return false;
    for (char16_t unit : segment) {
        if (IsReserved(unit))
            return false;
    }
    const char16_t last = segment.back();
    return last != u'.' && last != u' ' && !IsDeviceName(segment, upcase);
}

bool IsAsciiLetter(char16_t unit)
{
    return (unit >= u'A' && unit <= u'Z') || (unit >= u'a' && unit <= u'z');
}

struct Parsed {
    Text root;                    // "C:" or "\\server\share"
    std::vector<Text> segments;  // below the root
};

bool Parse(const Text& path, bool allowUnc, PathInside::Upcase upcase, Parsed* parsed)
{
    Text text(path);
    for (char16_t& unit : text) {
        if (unit == u'/')
            unit = kBackslash;
    }
    size_t start = 0;
    if (text.size() >= 3 && IsAsciiLetter(text[0]) && text[1] == u':' && text[2] == kBackslash) {
        parsed->root = text.substr(0, 2);
        parsed->root[0] = PathInside::UpcaseAscii(parsed->root[0]);
        start = 3;
    } else if (text.compare(0, 2, u"\\\\") == 0) {
        // \\?\ and \\.\ reach past the file system's own rules; they are no UNC paths.
        if (!allowUnc || text.size() < 3 || text[2] == u'?' || text[2] == u'.')
            return false;
        const size_t server = text.find(kBackslash, 2);
        if (server == Text::npos)
            return false;
        const size_t share = text.find(kBackslash, server + 1);
        const Text serverName = text.substr(2, server - 2);
        const Text shareName = text.substr(server + 1, share == Text::npos ? Text::npos : share - server - 1);
        if (!IsPlainName(serverName, upcase) || !IsPlainName(shareName, upcase))
            return false;
        parsed->root = u"\\\\" + serverName + u"\\" + shareName;
        start = share == Text::npos ? text.size() : share + 1;
    } else {
        // Relative, or rooted on the current drive, or a native "\??\" form.
        return false;
    }
    while (start < text.size()) {
        size_t end = text.find(kBackslash, start);
        if (end == Text::npos)
            end = text.size();
        const Text segment = text.substr(start, end - start);
        start = end + 1;
        if (segment.empty() || segment == u".")
            continue;
        if (segment == u"..") {
            if (parsed->segments.empty())
                return false;
            parsed->segments.pop_back();
            continue;
        }
        if (!IsPlainName(segment, upcase))
            return false;
        parsed->segments.push_back(segment);
    }
    return true;
}

Text Join(const Text& root, const std::vector<Text>& segments, size_t count)
{
    Text text = root;
    if (count == 0)
        return text + u"\\";
    for (size_t i = 0; i < count; ++i)
        text += u"\\" + segments[i];
    return text;
}

// Canonical text with each name replaced by the one the file system stores,
// from the root down until a part is not found (nothing below it is either).
// A stored name must be a plain name itself: one that holds a separator or a
// device name, or is "." or "..", would read as another path.
bool CanonicalLong(const Text& path, bool allowUnc, const PathInside::FileSystem* fileSystem,
                   PathInside::StoredNames* remembered, Parsed* parsed)
{
    const PathInside::Upcase upcase = UpcaseOf(fileSystem);
    if (!Parse(path, allowUnc, upcase, parsed))
        return false;
    if (fileSystem == nullptr || fileSystem->storedName == nullptr)
        return true;
    for (size_t i = 0; i < parsed->segments.size(); ++i) {
        Text name;
        if (!remembered->Look(fileSystem->storedName, Join(parsed->root, parsed->segments, i + 1), &name))
            break;
        if (!IsPlainName(name, upcase))
            return false;
        parsed->segments[i] = name;
    }
    return true;
}

}  // namespace

char16_t PathInside::UpcaseAscii(char16_t unit)
{
    return unit >= u'a' && unit <= u'z' ? static_cast<char16_t>(unit - 0x20) : unit;
}

char16_t PathInside::UpcaseTable(char16_t unit)
{
    if (unit < 0x80)
        return UpcaseAscii(unit);
    // Latin-1: à to þ but the division sign; ÿ has its capital in Latin Extended-A.
    if (unit >= 0xE0 && unit <= 0xFE && unit != 0xF7)
        return static_cast<char16_t>(unit - 0x20);
    if (unit == 0xFF)
        return 0x178;
    // Latin Extended-A: capital and small stand in pairs, first the capital,
    // which is even up to U+0137 and from U+014A to U+0177, odd in between and
    // after. Dotted I, dotless i, kra, the n with an apostrophe and the long s
    // have no partner the file systems agree on.
    if (unit >= 0x100 && unit <= 0x17E && unit != 0x130 && unit != 0x131 && unit != 0x138 && unit != 0x149) {
        const bool capitalEven = unit < 0x138 || (unit >= 0x14A && unit < 0x178);
        const bool odd = (unit & 1) != 0;
        if (capitalEven ? odd : !odd && unit != 0x178)
            return static_cast<char16_t>(unit - 1);
        return unit;
    }
    // Greek small alpha to upsilon with dialytika, but the final sigma.
    if ((unit >= 0x3B1 && unit <= 0x3C1) || (unit >= 0x3C3 && unit <= 0x3CB))
        return static_cast<char16_t>(unit - 0x20);
    // Cyrillic: the basic small letters, then those with a mark (ѐ to џ).
    if (unit >= 0x430 && unit <= 0x44F)
        return static_cast<char16_t>(unit - 0x20);
    if (unit >= 0x450 && unit <= 0x45F)
        return static_cast<char16_t>(unit - 0x50);
    // Full-width Latin small letters.
    if (unit >= 0xFF41 && unit <= 0xFF5A)
        return static_cast<char16_t>(unit - 0x20);
    return unit;
}

bool PathInside::Canonical(const Text& path, bool allowUnc, Text* canonical)
{
    Parsed parsed;
    if (!Parse(path, allowUnc, &UpcaseTable, &parsed))
        return false;
    *canonical = Join(parsed.root, parsed.segments, parsed.segments.size());
    return true;
}

bool PathInside::StoredNames::Look(StoredName storedName, const Text& path, Text* name)
{
    for (const Answer& answer : answers_) {
        if (answer.path == path) {
            if (answer.found)
                *name = answer.name;
            return answer.found;
        }
    }
    Answer answer{path, false, Text()};
    answer.found = storedName(path, &answer.name);
    answers_.push_back(answer);
    if (answer.found)
        *name = answer.name;
    return answer.found;
}

bool PathInside::Check(const Text& path, const Text& folder, const FileSystem* fileSystem, Text* checked)
{
    const Upcase upcase = UpcaseOf(fileSystem);
    StoredNames ownNames;
    StoredNames* remembered = fileSystem != nullptr && fileSystem->remembered != nullptr ? fileSystem->remembered
                                                                                           : &ownNames;
    Parsed folderParts;
    if (!CanonicalLong(folder, true, fileSystem, remembered, &folderParts))
        return false;
    const bool folderIsUnc = folderParts.root.size() > 2;
    Parsed pathParts;
    if (!CanonicalLong(path, folderIsUnc, fileSystem, remembered, &pathParts))
        return false;
    if (!SameName(pathParts.root, folderParts.root, upcase) ||
        pathParts.segments.size() <= folderParts.segments.size())
        return false;
    for (size_t i = 0; i < folderParts.segments.size(); ++i) {
        if (!SameName(pathParts.segments[i], folderParts.segments[i], upcase))
            return false;
    }
    if (checked != nullptr)
        *checked = Join(pathParts.root, pathParts.segments, pathParts.segments.size());
    return true;
}

bool PathInside::CheckAny(const Text& path, const std::vector<Text>& folders, const FileSystem* fileSystem,
                          Text* checked)
{
    for (const Text& folder : folders) {
        if (Check(path, folder, fileSystem, checked))
            return true;
    }
    return false;
}

namespace {

Text Widen(const std::string& bytes)
{
    Text text;
    text.reserve(bytes.size());
    for (char byte : bytes)
        text += static_cast<char16_t>(static_cast<unsigned char>(byte));
    return text;
}

std::string Narrow(const Text& text)
{
    std::string bytes;
    bytes.reserve(text.size());
    for (char16_t unit : text)
        bytes += static_cast<char>(unit);
    return bytes;
}

}  // namespace

bool PathInside::Canonical(const std::string& path, bool allowUnc, std::string* canonical)
{
    Text text;
    if (!Canonical(Widen(path), allowUnc, &text))
        return false;
    *canonical = Narrow(text);
    return true;
}

bool PathInside::Check(const std::string& path, const std::string& folder, const FileSystem* fileSystem)
{
    return Check(Widen(path), Widen(folder), fileSystem);
}

bool PathInside::CheckAny(const std::string& path, const std::vector<std::string>& folders,
                          const FileSystem* fileSystem)
{
    for (const std::string& folder : folders) {
        if (Check(path, folder, fileSystem))
            return true;
    }
    return false;
}

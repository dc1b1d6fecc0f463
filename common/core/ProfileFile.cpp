#include "ProfileFile.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <list>
#include <new>
#include <string>
#include <vector>

#include "FileReplace.h"
#include "FormatCheck.h"

namespace {

// A physical line longer than this is kept as several records, and no record
// built in memory may be longer: lines are interpreted in a 1024-byte buffer.
const size_t kMaxLine = 1023;
const size_t kMaxPath = 519;

using LineList = std::list<std::string>;
using LineIt = LineList::iterator;

enum class LineClass { Comment, Header, Key, Other };

struct ParsedLine {
    LineClass kind = LineClass::Other;
    std::string name;    // header name or key
    std::string value;   // value of a key line
};

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

char LowerAscii(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool EqualNoCase(const std::string& a, const char* b)
{
    const size_t length = std::strlen(b);
    if (a.size() != length) return false;
    for (size_t i = 0; i < length; ++i) {
        if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
    }
    return true;
}

// The form every lookup works on: no line ends, no blanks before the first
// double quote or '[', and a comment reduced to its ';'.
std::string Normalize(const std::string& text)
{
    std::string form;
    form.reserve(text.size());
    bool keepBlanks = false;
    for (char c : text) {
        if (c == '\0') break;
        if (c == '\r' || c == '\n') continue;
        if (IsBlank(c) && !keepBlanks) continue;
        if (c == '"' || c == '[') keepBlanks = true;
        form += c;
    }
    if (!form.empty() && form[0] == ';') form.resize(1);
    if (form.size() > kMaxLine) form.resize(kMaxLine);
    return form;
}

ParsedLine Parse(const std::string& text)
{
    ParsedLine line;
    const std::string form = Normalize(text);
    if (form == ";") {
        line.kind = LineClass::Comment;
        return line;
    }
    if (!form.empty() && form[0] == '[') {
        const std::string::size_type close = form.find(']', 1);
        if (close != std::string::npos) {
            line.kind = LineClass::Header;
            line.name = form.substr(1, close - 1);
            return line;
        }
    }
    const std::string::size_type equals = form.find('=', 1);
    if (form.size() >= 3 && equals != std::string::npos) {
        line.kind = LineClass::Key;
        line.name = form.substr(0, equals);
        line.value = form.substr(equals + 1);
    }
    return line;
}

enum class Reference { None, Malformed, Valid };

// "%section:key" names another entry of the same profile.
Reference ParseReference(const std::string& value, std::string* section, std::string* key)
{
    if (value.empty() || value[0] != '%') return Reference::None;
    const std::string::size_type colon = value.find(':', 1);
    if (colon == std::string::npos) return Reference::None;
    if (value.size() < 3) return Reference::Malformed;
    *section = value.substr(1, colon - 1);
    *key = value.substr(colon + 1);
    return Reference::Valid;
}

bool IsStringFormat(const char* format)
{
    const size_t length = std::strlen(format);
    const char last = length ? format[length - 1] : '\0';
    return last == 's' || last == 'S';
}

// GetValue's last step: strings are copied without their quotes and cut to the
// buffer; anything else goes through sscanf with a format checked to write one
// value that fits the buffer.
int ConvertValue(const std::string& value, void* output, size_t outputSize, const char* format)
{
    if (IsStringFormat(format)) {
        if (outputSize == 0) return -2;
        size_t begin = 0;
        size_t end = value.size();
        if (end > 0 && value[0] == '"') {
            begin = 1;
            if (end > 1 && value[end - 1] == '"') --end;
        }
        const size_t count = (end - begin < outputSize - 1) ? end - begin : outputSize - 1;
        char* text = static_cast<char*>(output);
        std::memcpy(text, value.data() + begin, count);
        text[count] = '\0';
        return 1;
    }

    size_t bytes = 0;
    if (!FormatCheck::SingleScanConversion(format, &bytes) || bytes > outputSize) return -2;
    // sscanf writes into an aligned scratch value first, so the caller's buffer
    // is touched only by a conversion that succeeded.
    union {
        long long integer;
        double real;
        char chars[kMaxLine + 1];
    } scratch;
    if (bytes > sizeof scratch.chars) return -2;
    if (std::sscanf(value.c_str(), format, scratch.chars) == 1)
        std::memcpy(output, scratch.chars, bytes);
    return 1;
}

// Formats one value for SetValue; the format's last letter says what value
// points to. False when the format does not take exactly that one value.
bool FormatValue(const void* value, const char* format, std::string* text)
{
    const size_t length = std::strlen(format);
    const char last = length ? format[length - 1] : '\0';
    FormatCheck::Arg kind = FormatCheck::Arg::Int32;
    if (last == 's' || last == 'S') kind = FormatCheck::Arg::String;
    else if (last == 'f' || last == 'F') kind = FormatCheck::Arg::Double;
    if (!FormatCheck::Matches(format, &kind, 1)) return false;

    char small[64];
    std::vector<char> large;
    auto print = [&](auto argument) {
        int needed = std::snprintf(small, sizeof small, format, argument);
        if (needed < 0) return false;
        if (static_cast<size_t>(needed) < sizeof small) {
            text->assign(small, static_cast<size_t>(needed));
            return true;
        }
        large.resize(static_cast<size_t>(needed) + 1);
        std::snprintf(large.data(), large.size(), format, argument);
        text->assign(large.data(), static_cast<size_t>(needed));
        return true;
    };

    if (kind == FormatCheck::Arg::String) {
        if (!print(static_cast<const char*>(value))) return false;
        if (text->find_first_of(" \t") != std::string::npos) *text = '"' + *text + '"';
        return true;
    }
    if (kind == FormatCheck::Arg::Double) {
        float number;
        std::memcpy(&number, value, sizeof number);
        return print(static_cast<double>(number));
    }
    if (last == 'c' || last == 'C') return print(static_cast<int>(*static_cast<const char*>(value)));
    int32_t number;
    std::memcpy(&number, value, sizeof number);
    return print(static_cast<int>(number));
}

// CR LF becomes LF, as a text-mode read does. A lone CR stays, and so does a
// Ctrl-Z (which a text-mode read would take as the end of the file), so that
// saving an untouched file gives back its bytes.
std::string DecodeLineEnds(const std::string& bytes)
{
    std::string text;
    text.reserve(bytes.size());
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') continue;
        text += bytes[i];
    }
    return text;
}

std::string EncodeLineEnds(const LineList& lines)
{
    size_t size = 0;
    for (const std::string& line : lines) size += line.size() + 1;
    std::string bytes;
    bytes.reserve(size);
    for (const std::string& line : lines) {
        for (char c : line) {
            if (c == '\n') bytes += '\r';
            bytes += c;
        }
    }
    return bytes;
}

bool ReadWholeFile(const char* path, std::string* bytes)
{
    std::FILE* file = std::fopen(path, "rb");
    if (!file) return false;
    char chunk[4096];
    size_t got;
    while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) bytes->append(chunk, got);
    const bool ok = !std::ferror(file);
    std::fclose(file);
    return ok;
}

// Lines of at most kMaxLine characters, each ending after its "\n". The final
// empty record stands for the read that meets the end of the file, as a
// line-by-line reader produces it; it saves as nothing.
void SplitLines(const std::string& text, LineList* lines)
{
    size_t position = 0;
    bool metEnd = true;
    while (position < text.size()) {
        const size_t newline = text.find('\n', position);
        size_t end = newline == std::string::npos ? text.size() : newline + 1;
        if (end - position > kMaxLine) end = position + kMaxLine;
        lines->emplace_back(text, position, end - position);
        metEnd = text[end - 1] != '\n' && end - position < kMaxLine;
        position = end;
    }
    if (!metEnd || text.empty()) lines->emplace_back();
}

} // namespace

struct ProfileFile::Impl {
    std::string path;
    LineList lines;
    std::vector<LineIt> sections;   // header lines, in the order of lines

    // Index into sections of the first header named name.
    bool FindSection(const std::string& name, size_t* index) const
    {
        for (size_t i = 0; i < sections.size(); ++i) {
            if (EqualNoCase(Parse(*sections[i]).name, name.c_str())) {
                *index = i;
                return true;
            }
        }
        return false;
    }

    LineIt RangeEnd(size_t index)
    {
        return index + 1 < sections.size() ? sections[index + 1] : lines.end();
    }

    int Get(const char* section, const char* key, void* output, size_t outputSize,
            const char* format, bool followReferences);
    int Set(const char* section, const char* key, const void* value, const char* format,
            bool followReferences);
};

namespace {

// Remembers the entries a chain of references has passed, so a cycle ends.
class ReferenceTrail {
public:
    // False when the entry was passed before.
    bool Enter(const std::string* entry)
    {
        for (const std::string* seen : seen_) {
            if (seen == entry) return false;
        }
        seen_.push_back(entry);
        return true;
    }

private:
    std::vector<const std::string*> seen_;
};

} // namespace

int ProfileFile::Impl::Get(const char* section, const char* key, void* output, size_t outputSize,
                           const char* format, bool followReferences)
{
    std::string sectionName = section;
    std::string keyName = key;
    ReferenceTrail trail;
    for (;;) {
        size_t index = 0;
        if (!FindSection(sectionName, &index)) return -1;
        LineIt entry = RangeEnd(index);
        ParsedLine line;
        for (LineIt it = sections[index]; it != RangeEnd(index); ++it) {
            line = Parse(*it);
            if (line.kind == LineClass::Key && EqualNoCase(line.name, keyName.c_str())) {
                entry = it;
                break;
            }
        }
        if (entry == RangeEnd(index)) return -2;
        if (followReferences) {
            const Reference reference = ParseReference(line.value, &sectionName, &keyName);
            if (reference == Reference::Malformed) return -2;
            if (reference == Reference::Valid) {
                if (!trail.Enter(&*entry)) return -2;
                continue;
            }
        }
        return ConvertValue(line.value, output, outputSize, format);
    }
}

int ProfileFile::Impl::Set(const char* section, const char* key, const void* value,
                           const char* format, bool followReferences)
{
    std::string sectionName = section;
    std::string keyName = key;
    ReferenceTrail trail;
    size_t index = 0;
    bool haveSection = false;
    LineIt noted = lines.end();
    for (;;) {
        noted = lines.end();
        haveSection = FindSection(sectionName, &index);
        if (!haveSection) break;
        bool redirected = false;
        for (LineIt it = sections[index]; it != RangeEnd(index); ++it) {
            const ParsedLine line = Parse(*it);
            if (line.kind != LineClass::Key || !EqualNoCase(line.name, keyName.c_str())) continue;
            if (followReferences) {
                const Reference reference = ParseReference(line.value, &sectionName, &keyName);
                if (reference == Reference::Malformed) return -2;
                if (reference == Reference::Valid) {
                    if (!trail.Enter(&*it)) return -2;
                    redirected = true;
                    break;
                }
            }
            noted = it;
        }
        if (!redirected) break;
    }

    // The new line is built before anything changes, so a refusal leaves the
    // profile as it was. A value with a line end in it would become two lines.
    std::string text;
    if (!FormatValue(value, format, &text)) return -2;
    if (text.find_first_of("\r\n") != std::string::npos) return -2;
    std::string newLine = keyName + "\t= " + text + "\n";
    if (newLine.size() > kMaxLine) return -2;
    // The line must read back under its own key: a key with blanks, an "=",
    // a line end, or a leading ";" or "[" would be another key, a comment or
    // a header, and the write would change some other entry.
    const ParsedLine built = Parse(newLine);
    if (built.kind != LineClass::Key || !EqualNoCase(built.name, keyName.c_str()) ||
        keyName.find_first_of("\r\n") != std::string::npos)
        return -2;

    if (noted != lines.end()) {
        noted->swap(newLine);
        return 1;
    }

    bool addedSection = false;
    if (!haveSection) {
        // "\n" first: the header starts on a line of its own even when the
        // file's last line had no line end.
        const std::string header = "\n[" + sectionName + "]\n";
        if (header.size() - 1 > kMaxLine) return -2;
        // Likewise the header must read back as this section: no "]" or line end in the name.
        const ParsedLine builtHeader = Parse(header);
        if (builtHeader.kind != LineClass::Header || builtHeader.name != sectionName ||
            sectionName.find_first_of("\r\n") != std::string::npos)
            return -2;
        try {
            sections.reserve(sections.size() + 1);
            lines.push_back(header);
        } catch (const std::bad_alloc&) {
            return -1;
        }
        sections.push_back(std::prev(lines.end()));
        index = sections.size() - 1;
        addedSection = true;
    }
    try {
        // A header on the file's last line may lack its line end; the new line
        // must not run on from it when the file is read again.
        std::string& header = *sections[index];
        if (!header.empty() && header.back() != '\n' && header.size() < kMaxLine) header += '\n';
        lines.insert(std::next(sections[index]), std::move(newLine));
    } catch (const std::bad_alloc&) {
        if (addedSection) {
            sections.pop_back();
            lines.pop_back();
        }
        return -2;
    }
    return 1;
}

ProfileFile::ProfileFile() = default;
ProfileFile::~ProfileFile() = default;

ProfileFile* ProfileFile::Load(const char* path)
{
    if (!path || !*path || std::strlen(path) > kMaxPath) return nullptr;
    try {
        std::string bytes;
        if (!ReadWholeFile(path, &bytes)) return nullptr;
        ProfilePtr profile(new ProfileFile);
        profile->impl_.reset(new Impl);
        Impl& impl = *profile->impl_;
        impl.path = path;
        SplitLines(DecodeLineEnds(bytes), &impl.lines);
        for (LineIt it = impl.lines.begin(); it != impl.lines.end(); ++it) {
            if (Parse(*it).kind == LineClass::Header) impl.sections.push_back(it);
        }
        return profile.release();
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

void ProfileFile::Release(ProfileFile* profile)
{
    delete profile;
}

int ProfileFile::Save(ProfileFile* profile)
{
    if (!profile || !profile->impl_ || profile->impl_->lines.empty()) return -1;
    try {
        const std::string bytes = EncodeLineEnds(profile->impl_->lines);
        return FileReplace::WriteWhole(profile->impl_->path.c_str(), bytes.data(), bytes.size())
                   ? 0
                   : -1;
    } catch (const std::bad_alloc&) {
        return -1;
    }
}

int ProfileFile::GetValue(const ProfileFile* profile, const char* section, const char* key,
                          void* output, size_t outputSize, const char* format,
                          bool followReferences)
{
    if (!profile || !profile->impl_ || !section) return -1;
    if (!key || !output || !format) return -2;
    try {
        return profile->impl_->Get(section, key, output, outputSize, format, followReferences);
    } catch (const std::bad_alloc&) {
        return -1;
    }
}

int ProfileFile::SetValue(ProfileFile* profile, const char* section, const char* key,
                          const void* value, const char* format, bool followReferences)
{
    if (!profile || !profile->impl_ || !section) return -1;
    if (!key || !value || !format) return -2;
    try {
        return profile->impl_->Set(section, key, value, format, followReferences);
    } catch (const std::bad_alloc&) {
        return -2;
    }
}

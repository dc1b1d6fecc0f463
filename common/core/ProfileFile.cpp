#include "ProfileFile.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "FileReplace.h"
#include "FormatCheck.h"

// The file stays in memory as the bytes that were read, in one buffer. A line
// record is an offset and a length into it; records that SetValue builds or
// replaces hold their own text. The section index is built at load from the
// header lines alone, with a hash table of their names; the keys of a section
// are indexed the first time the section is searched. Every interpretation of
// a line (comment, header, key) is made on its normalized form, built in a
// 1024-byte buffer on the stack when it is needed.
namespace {

// A physical line longer than this is kept as several records, and no record
// built in memory may be longer: lines are interpreted in a 1024-byte buffer.
const size_t kMaxLine = 1023;
const size_t kMaxPath = 519;
// Marks a record whose text lives in Impl::built rather than in the file's bytes.
const uint32_t kBuilt = 0x80000000u;
const size_t kNone = static_cast<size_t>(-1);

struct LineRecord {
    uint32_t begin;   // offset into the bytes, or index into built when size has kBuilt
    uint32_t size;
};

enum class LineClass { Comment, Header, Key, Other };

// The normalized form of one line, and its parts as spans of that form.
struct LineForm {
    char text[kMaxLine + 1];
    size_t size = 0;
    LineClass kind = LineClass::Other;
    const char* name = nullptr;   // header name or key
    size_t nameSize = 0;
    const char* value = nullptr;  // value of a key line, terminated
    size_t valueSize = 0;
};

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

char LowerAscii(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool EqualNoCase(const char* a, size_t aSize, const char* b, size_t bSize)
{
    if (aSize != bSize) return false;
    for (size_t i = 0; i < aSize; ++i) {
        if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
    }
    return true;
}

uint32_t HashName(const char* name, size_t size)
{
    uint32_t hash = 2166136261u;
    for (size_t i = 0; i < size; ++i)
        hash = (hash ^ static_cast<unsigned char>(LowerAscii(name[i]))) * 16777619u;
    return hash;
}

// The form every lookup works on: no line ends, no blanks before the first
// double quote or '[', a comment reduced to its ';', at most kMaxLine characters.
// Then the line's class and parts.
void Parse(const char* text, size_t size, LineForm* form)
{
    size_t length = 0;
    bool keepBlanks = false;
    for (size_t i = 0; i < size && length < kMaxLine; ++i) {
        const char c = text[i];
        if (c == '\0') break;
        if (c == '\r' || c == '\n') continue;
        if (IsBlank(c) && !keepBlanks) continue;
        if (c == '"' || c == '[') keepBlanks = true;
        form->text[length++] = c;
        if (length == 1 && c == ';') break;
    }
    form->text[length] = '\0';
    form->size = length;
    form->kind = LineClass::Other;
    form->name = form->value = form->text + length;
    form->nameSize = form->valueSize = 0;
    const char* begin = form->text;
    if (length == 1 && begin[0] == ';') {
        form->kind = LineClass::Comment;
        return;
    }
    if (length > 0 && begin[0] == '[') {
        const void* close = std::memchr(begin + 1, ']', length - 1);
        if (close) {
            form->kind = LineClass::Header;
            form->name = begin + 1;
            form->nameSize = static_cast<size_t>(static_cast<const char*>(close) - begin) - 1;
            return;
        }
    }
    const void* equals = length > 1 ? std::memchr(begin + 1, '=', length - 1) : nullptr;
    if (length >= 3 && equals) {
        const char* at = static_cast<const char*>(equals);
        form->kind = LineClass::Key;
        form->name = begin;
        form->nameSize = static_cast<size_t>(at - begin);
        form->value = at + 1;
        form->valueSize = length - form->nameSize - 1;
    }
}

void Parse(const std::string& text, LineForm* form)
{
    Parse(text.data(), text.size(), form);
}

// True when the record's normalized form is a section header: its first
// character is '[' and a ']' follows before the form ends. The cheap test that
// the load makes on every line.
bool IsHeader(const char* text, size_t size)
{
    size_t i = 0;
    while (i < size && (IsBlank(text[i]) || text[i] == '\r' || text[i] == '\n')) ++i;
    if (i == size || text[i] != '[') return false;
    for (++i; i < size; ++i) {
        if (text[i] == ']') return true;
        if (text[i] == '\0') return false;
    }
    return false;
}

enum class Reference { None, Malformed, Valid };

// "%section:key" names another entry of the same profile.
Reference ParseReference(const char* value, size_t size)
{
    if (size == 0 || value[0] != '%') return Reference::None;
    if (!std::memchr(value + 1, ':', size - 1)) return Reference::None;
    return size < 3 ? Reference::Malformed : Reference::Valid;
}

bool IsStringFormat(const char* format)
{
    const size_t length = std::strlen(format);
    const char last = length ? format[length - 1] : '\0';
    return last == 's' || last == 'S';
}

// "%d" is the format the programs read most, and sscanf is slow where they run
// (about 0.7 us a call under Wine). A plain decimal of up to nine digits cannot
// overflow, and for it this gives what sscanf gives; false for anything else,
// which goes to sscanf. A value never starts with a blank: the line form drops them.
bool ScanShortDecimal(const char* value, int* number)
{
    const char* at = value;
    const bool negative = *at == '-';
    if (*at == '-' || *at == '+') ++at;
    int result = 0;
    int digits = 0;
    for (; *at >= '0' && *at <= '9'; ++at) {
        if (++digits > 9) return false;
        result = result * 10 + (*at - '0');
    }
    if (digits == 0) return false;
    *number = negative ? -result : result;
    return true;
}

// GetValue's last step: strings are copied without their quotes and cut to the
// buffer; anything else goes through sscanf with a format checked to write one
// value that fits the buffer. value is terminated at size.
int ConvertValue(const char* value, size_t size, void* output, size_t outputSize, const char* format)
{
    if (IsStringFormat(format)) {
        if (outputSize == 0) return -2;
        size_t begin = 0;
        size_t end = size;
        if (end > 0 && value[0] == '"') {
            begin = 1;
            if (end > 1 && value[end - 1] == '"') --end;
        }
        const size_t count = (end - begin < outputSize - 1) ? end - begin : outputSize - 1;
        char* text = static_cast<char*>(output);
        std::memcpy(text, value + begin, count);
        text[count] = '\0';
        return 1;
    }

    size_t bytes = 0;
    if (!FormatCheck::SingleScanConversion(format, &bytes) || bytes > outputSize) return -2;
    int number = 0;
    if (std::strcmp(format, "%d") == 0 && ScanShortDecimal(value, &number)) {
        std::memcpy(output, &number, sizeof number);
        return 1;
    }
    // sscanf writes into an aligned scratch value first, so the caller's buffer
    // is touched only by a conversion that succeeded.
    union {
        long long integer;
        double real;
        char chars[kMaxLine + 1];
    } scratch;
    if (bytes > sizeof scratch.chars) return -2;
    if (std::sscanf(value, format, scratch.chars) == 1)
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

// The file's bytes in one buffer, read whole. No terminator is needed: every
// record is read by its length.
struct FileBytes {
    std::unique_ptr<char[]> data;
    size_t size = 0;
};

bool ReadWholeFile(const char* path, FileBytes* bytes)
{
    std::FILE* file = std::fopen(path, "rb");
    if (!file) return false;
    // The length the file has now sizes the buffer; one byte more lets the read
    // meet the end at once. A file that grows meanwhile, or cannot tell its
    // length, is read on in doubling chunks.
    bool ok = true;
    long length = -1;
    if (std::fseek(file, 0, SEEK_END) == 0) {
        length = std::ftell(file);
        ok = std::fseek(file, 0, SEEK_SET) == 0;
    }
    // Past the offsets' 31 bits no file is taken; what claims such a length
    // (a folder opened on POSIX answers the largest one) is no settings file.
    if (length >= static_cast<long>(kBuilt - 1)) {
        std::fclose(file);
        return false;
    }
    size_t capacity = length > 0 ? static_cast<size_t>(length) + 1 : 4096;
    try {
        bytes->data.reset(new char[capacity]);
        while (ok) {
            bytes->size += std::fread(bytes->data.get() + bytes->size, 1, capacity - bytes->size, file);
            if (bytes->size < capacity || std::ferror(file)) break;
            // Offsets of line records are 31 bits.
            if (capacity >= kBuilt / 2) {
                ok = false;
                break;
            }
            std::unique_ptr<char[]> larger(new char[capacity * 2]);
            std::memcpy(larger.get(), bytes->data.get(), bytes->size);
            bytes->data.swap(larger);
            capacity *= 2;
        }
    } catch (const std::bad_alloc&) {
        std::fclose(file);
        throw;
    }
    ok = ok && !std::ferror(file) && bytes->size < kBuilt;
    std::fclose(file);
    return ok;
}

// Address of the first '\n' in text, or nullptr; a machine word at a time.
const char* FindLineEnd(const char* text, size_t size)
{
    const char* at = text;
    const char* end = text + size;
    const size_t ones = static_cast<size_t>(-1) / 0xFF;
    const size_t highs = ones * 0x80;
    const size_t newlines = ones * '\n';
    while (static_cast<size_t>(end - at) >= sizeof(size_t)) {
        size_t word;
        std::memcpy(&word, at, sizeof word);
        word ^= newlines;
        if (((word - ones) & ~word & highs) != 0) break;
        at += sizeof word;
    }
    for (; at < end; ++at) {
        if (*at == '\n') return at;
    }
    return nullptr;
}

// Number of '\n' in text, a machine word at a time: each byte's high bit is
// set exactly where the byte is '\n', and the bits are then summed.
size_t CountLineEnds(const char* text, size_t size)
{
    const size_t ones = static_cast<size_t>(-1) / 0xFF;
    const size_t lows = ones * 0x7F;
    const size_t newlines = ones * '\n';
    size_t count = 0;
    size_t at = 0;
    for (; size - at >= sizeof(size_t); at += sizeof(size_t)) {
        size_t word;
        std::memcpy(&word, text + at, sizeof word);
        word ^= newlines;
        const size_t zeroHighs = ~(((word & lows) + lows) | word | lows);
        count += ((zeroHighs >> 7) * ones) >> (8 * (sizeof(size_t) - 1));
    }
    for (; at < size; ++at) count += text[at] == '\n';
    return count;
}

// Text of one record as a file saves it: every "\n" as CR LF. A record of the
// file's bytes already holds CR LF where the file had it.
void AppendEncoded(const char* text, size_t size, bool fromFile, std::string* bytes)
{
    size_t from = 0;
    for (size_t i = 0; i < size; ++i) {
        if (text[i] != '\n' || (fromFile && i > 0 && text[i - 1] == '\r')) continue;
        bytes->append(text + from, i - from);
        bytes->append("\r\n", 2);
        from = i + 1;
    }
    bytes->append(text + from, size - from);
}

// Open-addressed table from a name's hash to a line; 0 marks a free slot, so
// the stored number is one more than the position it stands for. Equal names
// stay in the order they were added, which the walk of one probe sequence
// gives back.
struct NameTable {
    struct Slot {
        uint32_t hash;
        uint32_t number;
    };
    std::vector<Slot> slots;
    size_t used = 0;

    void Reset(size_t expected)
    {
        size_t capacity = 8;
        while (capacity < expected * 2) capacity *= 2;
        slots.assign(capacity, Slot{0, 0});
        used = 0;
    }
    bool HasRoom() const { return (used + 1) * 2 <= slots.size(); }
    // False when the table is too full to take another name.
    bool Add(uint32_t hash, uint32_t number)
    {
        if (!HasRoom()) return false;
        const size_t mask = slots.size() - 1;
        size_t at = hash & mask;
        while (slots[at].number != 0) at = (at + 1) & mask;
        slots[at] = Slot{hash, number};
        ++used;
        return true;
    }
    // Calls visit(number) for each entry of the hash in the order added, until
    // visit answers false.
    template <class Visit>
    void Find(uint32_t hash, Visit visit) const
    {
        if (slots.empty()) return;
        const size_t mask = slots.size() - 1;
        for (size_t at = hash & mask; slots[at].number != 0; at = (at + 1) & mask) {
            if (slots[at].hash == hash && !visit(slots[at].number)) return;
        }
    }
};

// A section name or key, with its length: the caller's text, or one taken
// from a reference.
struct Name {
    const char* text;
    size_t size;
};

} // namespace

struct ProfileFile::Impl {
    struct Section {
        size_t line;       // the header's record
        NameTable keys;    // key lines, numbered from the header; built on first use
        bool indexed = false;
    };

    // Where a name leads: the section (kNone when there is none) and the key
    // line chosen in it (kNone when the section has no such key), and the
    // names the last step of references arrived at.
    struct Place {
        size_t section = kNone;
        size_t line = kNone;
        Name sectionName;
        Name keyName;
    };

    // Which of several lines with the same key a walk stops at: a read takes
    // the first; a write takes the last, unless one of them refers on.
    enum class Pick { First, ForWrite };

    std::string path;
    FileBytes bytes;
    std::vector<LineRecord> lines;
    std::vector<std::string> built;
    std::vector<Section> sections;    // in the order of lines
    NameTable sectionNames;           // first header of each name comes first

    void Text(size_t line, const char** text, size_t* size) const
    {
        const LineRecord& record = lines[line];
        if (record.size & kBuilt) {
            const std::string& own = built[record.begin];
            *text = own.data();
            *size = own.size();
        } else {
            *text = bytes.data.get() + record.begin;
            *size = record.size;
        }
    }

    void ParseLine(size_t line, LineForm* form) const
    {
        const char* text;
        size_t size;
        Text(line, &text, &size);
        Parse(text, size, form);
    }

    size_t RangeEnd(size_t section) const
    {
        return section + 1 < sections.size() ? sections[section + 1].line : lines.size();
    }

    void Split();
    void IndexSectionNames(size_t room);
    size_t FindSection(const Name& name, LineForm* form) const;
    void IndexKeys(Section* section);
    template <class Visit>
    void ForEachKey(size_t section, const Name& key, LineForm* form, Visit visit);
    int Walk(Name section, Name key, bool followReferences, Pick pick, LineForm* form,
             char* sectionBuffer, char* keyBuffer, Place* place);
    void Replace(size_t line, std::string text);
    size_t AddSection(std::string header);
    void InsertAfterHeader(size_t section, std::string text, const Name& key);
    std::string Encode() const;

    int Get(const char* section, const char* key, void* output, size_t outputSize,
            const char* format, bool followReferences);
    int Set(const char* section, const char* key, const void* value, const char* format,
            bool followReferences);
};

// Records of at most kMaxLine characters, each ending after its "\n", and the
// section index. A CR LF pair counts as the one "\n" that a text-mode read
// makes of it; a line end is the only "\n" of a line, so a line too long for
// one record has kMaxLine plain characters first. An empty file is one empty
// record.
void ProfileFile::Impl::Split()
{
    const char* text = bytes.data.get();
    const size_t size = bytes.size;
    // One record per line, and one for a last line without its end: the
    // records are not moved while they are made. Only lines longer than a
    // record make more.
    lines.reserve(CountLineEnds(text, size) + 1);
    size_t position = 0;
    while (position < size) {
        const char* lineEnd = FindLineEnd(text + position, size - position);
        size_t end = lineEnd ? static_cast<size_t>(lineEnd - text) + 1 : size;
        const bool crLf = lineEnd && end - position >= 2 && text[end - 2] == '\r';
        if (end - position - (crLf ? 1 : 0) > kMaxLine) end = position + kMaxLine;
        const size_t length = end - position;
        if (IsHeader(text + position, length)) sections.push_back(Section{lines.size(), {}, false});
        lines.push_back(LineRecord{static_cast<uint32_t>(position), static_cast<uint32_t>(length)});
        position = end;
    }
    if (size == 0) lines.push_back(LineRecord{0, 0});
}

void ProfileFile::Impl::IndexSectionNames(size_t room)
{
    NameTable table;
    table.Reset(room);
    LineForm form;
    for (size_t i = 0; i < sections.size(); ++i) {
        ParseLine(sections[i].line, &form);
        table.Add(HashName(form.name, form.nameSize), static_cast<uint32_t>(i + 1));
    }
    sectionNames.slots.swap(table.slots);
    sectionNames.used = table.used;
}

// Index into sections of the first header named name, or kNone.
size_t ProfileFile::Impl::FindSection(const Name& name, LineForm* form) const
{
    size_t found = kNone;
    sectionNames.Find(HashName(name.text, name.size), [&](uint32_t number) {
        ParseLine(sections[number - 1].line, form);
        if (!EqualNoCase(form->name, form->nameSize, name.text, name.size)) return true;
        found = number - 1;
        return false;
    });
    return found;
}

void ProfileFile::Impl::IndexKeys(Section* section)
{
    const size_t index = static_cast<size_t>(section - sections.data());
    const size_t first = section->line;
    const size_t end = RangeEnd(index);
    NameTable keys;
    keys.Reset(end - first);
    LineForm form;
    for (size_t line = first + 1; line < end; ++line) {
        ParseLine(line, &form);
        if (form.kind == LineClass::Key)
            keys.Add(HashName(form.name, form.nameSize), static_cast<uint32_t>(line - first));
    }
    section->keys.slots.swap(keys.slots);
    section->keys.used = keys.used;
    section->indexed = true;
}

// Calls visit(line) with form holding that line, for the key lines of the
// section whose key is key, in file order, until visit answers false.
template <class Visit>
void ProfileFile::Impl::ForEachKey(size_t section, const Name& key, LineForm* form, Visit visit)
{
    Section& entry = sections[section];
    if (!entry.indexed) IndexKeys(&entry);
    entry.keys.Find(HashName(key.text, key.size), [&](uint32_t number) {
        const size_t line = entry.line + number;
        ParseLine(line, form);
        if (!EqualNoCase(form->name, form->nameSize, key.text, key.size)) return true;
        return visit(line);
    });
}

// Follows section and key through references to the entry that a read gives
// or a write changes. Answers 0, or -2 for a malformed reference or a chain of
// references that comes back on itself. A reference's names are copied into
// the two buffers (kMaxLine + 1 bytes each), which place may then point to.
// A cycle is found with one remembered entry whose distance doubles (Brent),
// so a long chain costs one lookup per step and no memory. When a first-pick
// walk answers 0 with a line, form holds that line.
int ProfileFile::Impl::Walk(Name section, Name key, bool followReferences, Pick pick,
                            LineForm* form, char* sectionBuffer, char* keyBuffer, Place* place)
{
    size_t remembered = kNone;
    size_t distance = 1;
    size_t limit = 1;
    for (;;) {
        place->sectionName = section;
        place->keyName = key;
        place->line = kNone;
        place->section = FindSection(section, form);
        if (place->section == kNone) return 0;
        bool refers = false;
        ForEachKey(place->section, key, form, [&](size_t line) {
            place->line = line;
            refers = followReferences && ParseReference(form->value, form->valueSize) != Reference::None;
            return pick == Pick::ForWrite && !refers;
        });
        if (!refers) return 0;
        // form still holds the chosen line: the loop stopped on it.
        if (ParseReference(form->value, form->valueSize) == Reference::Malformed) return -2;
        if (place->line == remembered) return -2;
        if (distance == limit) {
            remembered = place->line;
            limit *= 2;
            distance = 0;
        }
        ++distance;
        const char* colon = static_cast<const char*>(std::memchr(form->value + 1, ':', form->valueSize - 1));
        const size_t sectionSize = static_cast<size_t>(colon - form->value) - 1;
        const size_t keySize = form->valueSize - sectionSize - 2;
        std::memcpy(sectionBuffer, form->value + 1, sectionSize);
        std::memcpy(keyBuffer, colon + 1, keySize);
        section = Name{sectionBuffer, sectionSize};
        key = Name{keyBuffer, keySize};
    }
}

void ProfileFile::Impl::Replace(size_t line, std::string text)
{
    LineRecord& record = lines[line];
    if (record.size & kBuilt) {
        built[record.begin].swap(text);
        return;
    }
    built.push_back(std::move(text));
    record = LineRecord{static_cast<uint32_t>(built.size() - 1), kBuilt};
}

// Appends the header line and its section; answers the section's index. The
// caller has made room for it.
size_t ProfileFile::Impl::AddSection(std::string header)
{
    LineForm form;
    Parse(header, &form);
    const uint32_t hash = HashName(form.name, form.nameSize);
    built.push_back(std::move(header));
    lines.push_back(LineRecord{static_cast<uint32_t>(built.size() - 1), kBuilt});
    sections.push_back(Section{lines.size() - 1, {}, false});
    sectionNames.Add(hash, static_cast<uint32_t>(sections.size()));
    return sections.size() - 1;
}

// The new line goes directly under the header; every later line moves down
// one. The caller has made room for it.
void ProfileFile::Impl::InsertAfterHeader(size_t section, std::string text, const Name& key)
{
    Section& entry = sections[section];
    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(entry.line) + 1,
                 LineRecord{static_cast<uint32_t>(built.size()), kBuilt});
    built.push_back(std::move(text));
    for (size_t later = section + 1; later < sections.size(); ++later) ++sections[later].line;
    // The section's keys are numbered from its header: all of them move down one.
    if (entry.indexed) {
        for (NameTable::Slot& slot : entry.keys.slots) {
            if (slot.number != 0) ++slot.number;
        }
        if (!entry.keys.Add(HashName(key.text, key.size), 1)) entry.indexed = false;
    }
}

std::string ProfileFile::Impl::Encode() const
{
    std::string out;
    out.reserve(bytes.size + bytes.size / 16 + 64);
    for (size_t line = 0; line < lines.size(); ++line) {
        const char* text;
        size_t size;
        Text(line, &text, &size);
        AppendEncoded(text, size, (lines[line].size & kBuilt) == 0, &out);
    }
    return out;
}

int ProfileFile::Impl::Get(const char* section, const char* key, void* output, size_t outputSize,
                           const char* format, bool followReferences)
{
    LineForm form;
    char sectionBuffer[kMaxLine + 1];
    char keyBuffer[kMaxLine + 1];
    Place place;
    const int walked = Walk(Name{section, std::strlen(section)}, Name{key, std::strlen(key)},
                            followReferences, Pick::First, &form, sectionBuffer, keyBuffer, &place);
    if (walked != 0) return walked;
    if (place.section == kNone) return -1;
    if (place.line == kNone) return -2;
    // form holds place.line (see Walk).
    return ConvertValue(form.value, form.valueSize, output, outputSize, format);
}

int ProfileFile::Impl::Set(const char* section, const char* key, const void* value,
                           const char* format, bool followReferences)
{
    LineForm form;
    char sectionBuffer[kMaxLine + 1];
    char keyBuffer[kMaxLine + 1];
    Place place;
    const int walked = Walk(Name{section, std::strlen(section)}, Name{key, std::strlen(key)},
                            followReferences, Pick::ForWrite, &form, sectionBuffer, keyBuffer, &place);
    if (walked != 0) return walked;
    const std::string keyName(place.keyName.text, place.keyName.size);
    const std::string sectionName(place.sectionName.text, place.sectionName.size);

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
    Parse(newLine, &form);
    if (form.kind != LineClass::Key || !EqualNoCase(form.name, form.nameSize, keyName.data(), keyName.size()) ||
        keyName.find_first_of("\r\n") != std::string::npos)
        return -2;

    // Whatever needs memory is taken before the first change, so running out
    // of it leaves the profile as it was.
    const bool addSection = place.section == kNone;
    std::string header;
    if (addSection) {
        // "\n" first: the header starts on a line of its own even when the
        // file's last line had no line end.
        header = "\n[" + sectionName + "]\n";
        if (header.size() - 1 > kMaxLine) return -2;
        // Likewise the header must read back as this section: no "]" or line end in the name.
        Parse(header, &form);
        if (form.kind != LineClass::Header ||
            std::string(form.name, form.nameSize) != sectionName ||
            sectionName.find_first_of("\r\n") != std::string::npos)
            return -2;
    }
    // A header on the file's last line may lack its line end; the new line
    // must not run on from it when the file is read again.
    std::string endedHeader;
    if (!addSection && place.line == kNone) {
        const char* text;
        size_t size;
        Text(sections[place.section].line, &text, &size);
        if (size > 0 && text[size - 1] != '\n' && size < kMaxLine) endedHeader.assign(text, size).append(1, '\n');
    }
    try {
        built.reserve(built.size() + 2);
        lines.reserve(lines.size() + 2);
        if (addSection) {
            sections.reserve(sections.size() + 1);
            if (!sectionNames.HasRoom()) IndexSectionNames(sections.size() + 1);
        }
    } catch (const std::bad_alloc&) {
        return addSection ? -1 : -2;
    }

    if (place.line != kNone) {
        Replace(place.line, std::move(newLine));
        return 1;
    }
    const size_t index = addSection ? AddSection(std::move(header)) : place.section;
    if (!endedHeader.empty()) Replace(sections[index].line, std::move(endedHeader));
    InsertAfterHeader(index, std::move(newLine), place.keyName);
    return 1;
}

ProfileFile::ProfileFile() = default;
ProfileFile::~ProfileFile() = default;

ProfileFile* ProfileFile::Load(const char* path)
{
    if (!path || !*path || std::strlen(path) > kMaxPath) return nullptr;
    try {
        ProfilePtr profile(new ProfileFile);
        profile->impl_.reset(new Impl);
        Impl& impl = *profile->impl_;
        // A save cut off between its two renames (where the system has no
        // replace call) left the complete old file beside under a name of its
        // own: it takes its name back, or the reader would take the settings
        // for missing and a save of its defaults would lose them.
        FileReplace::FinishInterrupted(path);
        if (!ReadWholeFile(path, &impl.bytes)) return nullptr;
        impl.path = path;
        impl.Split();
        impl.IndexSectionNames(impl.sections.size() + 1);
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
        const std::string bytes = profile->impl_->Encode();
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

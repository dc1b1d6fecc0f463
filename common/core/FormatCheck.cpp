#include "FormatCheck.h"

#include <cstdint>
#include <cstring>

namespace {

// No real text needs a field wider than the longest text a settings line can
// hold; a wider one only serves to make printf allocate without end, or to
// make sscanf write more than its caller was told.
const long kMaxFieldWidth = FormatCheck::kMaxFieldWidth;
// Any number above kMaxFieldWidth, kept there so a long run of digits cannot overflow.
const long kTooWide = kMaxFieldWidth + 1;

enum class Length { None, Hh, H, L, Ll, BigL, J, Z, T, I, I32, I64 };

// One conversion: the part after the '%'.
struct Spec {
    Length length = Length::None;
    char conversion = '\0';
};

// Reads a run of digits; a number above kMaxFieldWidth comes back as kTooWide.
const char* ParseNumber(const char* p, long* value)
{
    long number = 0;
    while (*p >= '0' && *p <= '9') {
        number = number * 10 + (*p - '0');
        if (number > kMaxFieldWidth) number = kTooWide;
        ++p;
    }
    *value = number;
    return p;
}

const char* ParseLength(const char* p, Length* length)
{
    switch (*p) {
    case 'h':
        if (p[1] == 'h') { *length = Length::Hh; return p + 2; }
        *length = Length::H; return p + 1;
    case 'l':
        if (p[1] == 'l') { *length = Length::Ll; return p + 2; }
        *length = Length::L; return p + 1;
    case 'L': *length = Length::BigL; return p + 1;
    case 'j': *length = Length::J; return p + 1;
    case 'z': *length = Length::Z; return p + 1;
    case 't': *length = Length::T; return p + 1;
    case 'I':
        if (p[1] == '6' && p[2] == '4') { *length = Length::I64; return p + 3; }
        if (p[1] == '3' && p[2] == '2') { *length = Length::I32; return p + 3; }
        *length = Length::I; return p + 1;
    default:
        *length = Length::None; return p;
    }
}

// Parses a printf conversion starting after '%'; returns the character after
// the conversion letter, or nullptr when the text ends first or a width or
// precision is refused.
const char* ParsePrintfSpec(const char* p, Spec* spec)
{
    while (*p && std::strchr("-+ #0", *p)) ++p;
    long width = 0;
    long precision = 0;
    // A "*" takes its number from the arguments at run time, where no check of
    // the text can bound it: a translation could turn any count into a width.
    if (*p == '*') return nullptr;
    p = ParseNumber(p, &width);
    if (*p == '.') {
        ++p;
        if (*p == '*') return nullptr;
        p = ParseNumber(p, &precision);
    }
    if (width > kMaxFieldWidth || precision > kMaxFieldWidth) return nullptr;
    p = ParseLength(p, &spec->length);
    if (*p == '\0') return nullptr;
    spec->conversion = *p;
    return p + 1;
}

FormatCheck::Arg IntegerKind(Length length, bool* ok)
{
    *ok = true;
    switch (length) {
    case Length::None: case Length::Hh: case Length::H: case Length::I32:
        return FormatCheck::Arg::Int32;
    case Length::L:
        return sizeof(long) > 4 ? FormatCheck::Arg::Int64 : FormatCheck::Arg::Int32;
    case Length::Ll: case Length::J: case Length::I64:
        return FormatCheck::Arg::Int64;
    case Length::Z: case Length::T: case Length::I:
        return sizeof(size_t) > 4 ? FormatCheck::Arg::Int64 : FormatCheck::Arg::Int32;
    case Length::BigL:
        break;
    }
    *ok = false;
    return FormatCheck::Arg::Int32;
}

// Kind of the argument a printf conversion takes; false when it is refused.
bool PrintfArgument(const Spec& spec, FormatCheck::Arg* kind)
{
    bool ok = true;
    switch (spec.conversion) {
    case 'd': case 'i': case 'u': case 'o': case 'x': case 'X':
        *kind = IntegerKind(spec.length, &ok);
        return ok;
    case 'c':
        *kind = FormatCheck::Arg::Int32;
        return spec.length == Length::None;
    case 's':
        *kind = FormatCheck::Arg::String;
        return spec.length == Length::None;
    case 'p':
        *kind = FormatCheck::Arg::Pointer;
        return spec.length == Length::None;
    case 'e': case 'E': case 'f': case 'F': case 'g': case 'G': case 'a': case 'A':
        *kind = FormatCheck::Arg::Double;
        return spec.length == Length::None || spec.length == Length::L;
    default:
        return false;   // %n, %S, %C, unknown letters
    }
}

size_t ScanIntegerSize(Length length)
{
    switch (length) {
    case Length::None: case Length::I32: return sizeof(int);
    case Length::Hh: return sizeof(char);
    case Length::H: return sizeof(short);
    case Length::L: return sizeof(long);
    case Length::Ll: case Length::J: case Length::I64: return sizeof(long long);
    case Length::Z: case Length::T: case Length::I: return sizeof(size_t);
    case Length::BigL: break;
    }
    return 0;
}

} // namespace

bool FormatCheck::Matches(const char* format, const Arg* args, size_t count)
{
    if (!format || (count > 0 && !args)) return false;
    size_t used = 0;
    auto take = [&](Arg kind) {
        if (used >= count || args[used] != kind) return false;
        ++used;
        return true;
    };
    const char* p = format;
    while (*p) {
        if (*p++ != '%') continue;
        if (*p == '%') {
            ++p;
            continue;
        }
        Spec spec;
        p = ParsePrintfSpec(p, &spec);
        if (!p) return false;
        Arg kind;
        if (!PrintfArgument(spec, &kind)) return false;
        if (!take(kind)) return false;
    }
    return used == count;
}

bool FormatCheck::SingleScanConversion(const char* format, size_t* bytesWritten)
{
    if (!format || format[0] != '%') return false;
    const char* p = format + 1;
    long width = -1;
    if (*p >= '0' && *p <= '9') {
        p = ParseNumber(p, &width);
        if (width == 0 || width > kMaxFieldWidth) return false;
    }
    Length length;
    p = ParseLength(p, &length);
    const char conversion = *p;
    if (conversion == '\0' || p[1] != '\0') return false;

    size_t size = 0;
    switch (conversion) {
    case 'd': case 'i': case 'u': case 'o': case 'x': case 'X':
        size = ScanIntegerSize(length);
        break;
    case 'e': case 'E': case 'f': case 'F': case 'g': case 'G': case 'a': case 'A':
        if (length == Length::None) size = sizeof(float);
        else if (length == Length::L) size = sizeof(double);
        break;
    case 'c':
        if (length == Length::None) size = width > 0 ? static_cast<size_t>(width) : 1;
        break;
    default:
        break;   // strings, scan sets, %n, %p, '*' suppression
    }
    if (size == 0) return false;
    if (bytesWritten) *bytesWritten = size;
    return true;
}

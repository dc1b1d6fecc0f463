/*
 * Builds the purchase address and makes it fit for a browser. Split cuts the affiliate setting
 * into two bounded fields, and Compose puts them into the tracking address unescaped.
 * EncodeForOpening escapes the finished address afterwards: pure ASCII goes byte by byte, other
 * text is turned into UTF-16 by the given decoder and written as percent-escaped UTF-8. The
 * functions work on their arguments and constant tables and share no changing state.
 */
#include "PurchaseAddress.h"

#include <cstring>

const char PurchaseAddress::kDefaultAffiliate[] = "haldrex";

namespace {

// Copies at most the field's size - 1 characters; the field stays terminated.
void CopyCut(char (&field)[PurchaseAddress::kFieldSize], const char* begin, size_t length)
{
    if (length > sizeof field - 1) length = sizeof field - 1;
    std::memcpy(field, begin, length);
    field[length] = '\0';
}

}  // namespace

// The first underscore divides the setting: "ab_12" gives "ab" and "12", "ab_1_2" gives "ab" and
// "1_2", "_12" gives the default affiliate and "12", and "ab" leaves the second field empty.
PurchaseAddress::Affiliate PurchaseAddress::Split(const char* location)
{
    Affiliate result = {};
    if (!location || !*location) location = kDefaultAffiliate;
    const char* underscore = std::strchr(location, '_');
    if (!underscore) {
        CopyCut(result.affiliate, location, std::strlen(location));
        return result;
    }
    if (underscore == location) {
        CopyCut(result.affiliate, kDefaultAffiliate, sizeof kDefaultAffiliate - 1);
    } else {
        CopyCut(result.affiliate, location, static_cast<size_t>(underscore - location));
    }
    CopyCut(result.subAffiliate, underscore + 1, std::strlen(underscore + 1));
    return result;
}

// With affiliate "ab", subaffiliate "12" and page "buy", the base is followed by
// "/tracking.aspx?affiliate=ab&subaffiliate=12&url=buy.aspx".
std::string PurchaseAddress::Compose(const char* base, const Affiliate& affiliate, const char* page)
{
    std::string address = base ? base : "";
    address += "/tracking.aspx";
    address += "?affiliate=";
    address += affiliate.affiliate;
    address += "&subaffiliate=";
    address += affiliate.subAffiliate;
    address += "&url=";
    address += page ? page : "";
    address += ".aspx";
    return address;
}

namespace {

// Code page 1252's characters for the bytes 0x80 to 0x9F; the five bytes it
// leaves undefined stand for the C1 control of the same number, as Windows
// converts them.
const char16_t kWindows1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// The characters %, &, ? and = pass unchanged, so the query keeps its structure and an escape
// already in the text is not escaped again.
bool MayStandUnescaped(unsigned char byte)
{
    if (byte <= 0x20 || byte >= 0x7F) return false;
    switch (byte) {
    case '"': case '<': case '>': case '\\': case '^': case '`': case '{': case '|': case '}':
        return false;
    default:
        return true;
    }
}

void AppendEscaped(std::string& out, unsigned char byte)
{
    static const char kHex[] = "0123456789ABCDEF";
    out += '%';
    // The upper four bits give the first digit, so a space, 0x20, becomes %20.
    out += kHex[byte >> 4];
    out += kHex[byte & 0x0F];
}

void AppendByte(std::string& out, unsigned char byte)
{
    if (MayStandUnescaped(byte)) {
        out += static_cast<char>(byte);
    } else {
        AppendEscaped(out, byte);
    }
}

// One code point as its UTF-8 bytes, each escaped (a code point below 128 as the
// character itself where it may stand unescaped).
void AppendCodePoint(std::string& out, char32_t point)
{
    if (point < 0x80) {
        AppendByte(out, static_cast<unsigned char>(point));
    } else if (point < 0x800) {
        // Two bytes: 0xE9 gives 0xC0 | 0x03 = 0xC3 and 0x80 | 0x29 = 0xA9, written as %C3%A9.
        AppendEscaped(out, static_cast<unsigned char>(0xC0 | (point >> 6)));
        AppendEscaped(out, static_cast<unsigned char>(0x80 | (point & 0x3F)));
    } else if (point < 0x10000) {
        // Three bytes: 0x20AC gives 0xE2, 0x82 and 0xAC, written as %E2%82%AC.
        AppendEscaped(out, static_cast<unsigned char>(0xE0 | (point >> 12)));
        AppendEscaped(out, static_cast<unsigned char>(0x80 | ((point >> 6) & 0x3F)));
        AppendEscaped(out, static_cast<unsigned char>(0x80 | (point & 0x3F)));
    } else {
        AppendEscaped(out, static_cast<unsigned char>(0xF0 | (point >> 18)));
        AppendEscaped(out, static_cast<unsigned char>(0x80 | ((point >> 12) & 0x3F)));
        AppendEscaped(out, static_cast<unsigned char>(0x80 | ((point >> 6) & 0x3F)));
        AppendEscaped(out, static_cast<unsigned char>(0x80 | (point & 0x3F)));
    }
}

bool IsHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

}  // namespace

std::u16string PurchaseAddress::DecodeWindows1252(const std::string& ansi)
{
    std::u16string text;
    text.reserve(ansi.size());
    for (const char c : ansi) {
        // char may be signed; without the cast a byte above 127 could be negative and miss the
        // range test below.
        const unsigned char byte = static_cast<unsigned char>(c);
        text += byte >= 0x80 && byte <= 0x9F ? kWindows1252High[byte - 0x80] : static_cast<char16_t>(byte);
    }
    return text;
}

std::string PurchaseAddress::EncodeForOpening(const std::string& address, AnsiDecoder decode)
{
    std::string encoded;
    encoded.reserve(address.size());
    bool plain = true;
    for (const char c : address) plain = plain && static_cast<unsigned char>(c) < 0x80;
    const std::u16string text = plain || !decode ? std::u16string() : decode(address);
    // An empty text also covers a decoder that failed. The bytes are then escaped as they are, so
    // 0xE9 becomes %E9 and not %C3%A9.
    if (plain || text.empty()) {
        for (const char c : address) AppendByte(encoded, static_cast<unsigned char>(c));
        return encoded;
    }
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i];
        if (IsHighSurrogate(unit) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
            // The pair 0xD83D 0xDE00 gives 0x10000 + (0x3D << 10 | 0x200) = 0x1F600. The ++i uses
            // up the low half too, so the loop does not meet it alone.
            AppendCodePoint(encoded, 0x10000 + ((static_cast<char32_t>(unit - 0xD800) << 10) | (text[++i] - 0xDC00)));
        } else if (IsHighSurrogate(unit) || IsLowSurrogate(unit)) {
            AppendCodePoint(encoded, 0xFFFD);  // half a pair stands for no character
        } else {
            AppendCodePoint(encoded, unit);
        }
    }
    return encoded;
}

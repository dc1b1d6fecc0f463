// The purchase address: the split of "Location" into affiliate and
// sub-affiliate, and the address in its fixed order with nothing encoded.
#include "PurchaseAddress.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const char kBase[] = "http://www.tracking.example";

std::string Query(const char* location)
{
    const std::string address = PurchaseAddress::Compose(kBase, PurchaseAddress::Split(location), "buy");
    return address.substr(address.find('?'));
}

struct SplitCase {
    const char* location;
    const char* affiliate;
    const char* subAffiliate;
    const char* query;
};

const SplitCase kSplitCases[] = {
    {nullptr, "haldrex", "", "?affiliate=haldrex&subaffiliate=&url=buy.aspx"},
    {"", "haldrex", "", "?affiliate=haldrex&subaffiliate=&url=buy.aspx"},
    {"shop", "shop", "", "?affiliate=shop&subaffiliate=&url=buy.aspx"},
    {"shop_spring", "shop", "spring", "?affiliate=shop&subaffiliate=spring&url=buy.aspx"},
    {"_spring", "haldrex", "spring", "?affiliate=haldrex&subaffiliate=spring&url=buy.aspx"},
    {"shop_spring_2", "shop", "spring_2", "?affiliate=shop&subaffiliate=spring_2&url=buy.aspx"},
    {"shop_", "shop", "", "?affiliate=shop&subaffiliate=&url=buy.aspx"},
    {"_", "haldrex", "", "?affiliate=haldrex&subaffiliate=&url=buy.aspx"},
    {"__", "haldrex", "_", "?affiliate=haldrex&subaffiliate=_&url=buy.aspx"},
};

}  // namespace

TEST(PurchaseAddress, SplitsLocationAtTheFirstUnderscore)
{
    for (const SplitCase& c : kSplitCases) {
        SCOPED_TRACE(c.location ? c.location : "(none)");
        const PurchaseAddress::Affiliate split = PurchaseAddress::Split(c.location);
        EXPECT_STREQ(c.affiliate, split.affiliate);
        EXPECT_STREQ(c.subAffiliate, split.subAffiliate);
        EXPECT_EQ(c.query, Query(c.location));
    }
}

TEST(PurchaseAddress, PartsGoInTheFixedOrder)
{
    EXPECT_EQ("http://www.tracking.example/tracking.aspx?affiliate=shop&subaffiliate=spring&url=renew.aspx",
              PurchaseAddress::Compose(kBase, PurchaseAddress::Split("shop_spring"), "renew"));
}

TEST(PurchaseAddress, CharactersWithAMeaningInAddressesPassUnchanged)
{
    const char* const kValues[][3] = {
        // location, affiliate, sub-affiliate
        {"big shop_spring sale", "big shop", "spring sale"},
        {"a&b=c_d?e#f", "a&b=c", "d?e#f"},
        {"50%_off/now", "50%", "off/now"},
        {"\"q\"_<x>", "\"q\"", "<x>"},
    };
    for (const auto& value : kValues) {
        SCOPED_TRACE(value[0]);
        EXPECT_EQ(std::string(kBase) + "/tracking.aspx?affiliate=" + value[1] + "&subaffiliate=" + value[2] +
                      "&url=buy.aspx",
                  PurchaseAddress::Compose(kBase, PurchaseAddress::Split(value[0]), "buy"));
    }
}

// Each field holds 63 characters; the rest of a longer part is cut, never
// spilled into the other field.
TEST(PurchaseAddress, LongPartsAreCutTo63Characters)
{
    const std::string a63(63, 'a');
    const std::string b63(63, 'b');
    const struct {
        std::string location;
        std::string affiliate;
        std::string subAffiliate;
    } kCases[] = {
        {a63, a63, ""},
        {a63 + "XYZ", a63, ""},
        {a63 + "XYZ_" + b63 + "XYZ", a63, b63},
        {"_" + b63 + "XYZ", "haldrex", b63},
        {"shop_" + std::string(122, 'b'), "shop", b63},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.location);
        const PurchaseAddress::Affiliate split = PurchaseAddress::Split(c.location.c_str());
        EXPECT_EQ(c.affiliate, split.affiliate);
        EXPECT_EQ(c.subAffiliate, split.subAffiliate);
    }
}

// What the link hands the browser: what may not stand unescaped in an address
// as %XX, characters above 127 as the %XX of their UTF-8 bytes (code page 1252
// here), the rest (also what has a meaning in addresses) unchanged.
TEST(PurchaseAddress, OpeningEncodesWhatMayNotStandInAnAddress)
{
    const char* const kCases[][2] = {
        {"http://t.example/tracking.aspx?affiliate=big shop", "http://t.example/tracking.aspx?affiliate=big%20shop"},
        {"?a=\"q\"<x>\\y^z`{b}|c", "?a=%22q%22%3Cx%3E%5Cy%5Ez%60%7Bb%7D%7Cc"},
        {"?a=\t\r\n\x01\x1F\x7F", "?a=%09%0D%0A%01%1F%7F"},
        {"?a=50%&b=c?d#e/f_g~h", "?a=50%&b=c?d#e/f_g~h"},
        {"?affiliate=M\xFCller&subaffiliate=\xE9t\xE9", "?affiliate=M%C3%BCller&subaffiliate=%C3%A9t%C3%A9"},
        // The bytes whose 1252 characters lie above U+07FF, and an undefined one.
        {"?a=\x80\x99\x81", "?a=%E2%82%AC%E2%84%A2%C2%81"},
        {"?a=\xFF \xA0", "?a=%C3%BF%20%C2%A0"},
        // The last byte of the table, and a text whose only byte above 127 is the first.
        {"?a=\x9F", "?a=%C5%B8"},
        {"?a=\x80", "?a=%E2%82%AC"},
        {"", ""},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c[0]);
        EXPECT_EQ(c[1], PurchaseAddress::EncodeForOpening(c[0]));
    }
}

namespace {

// A double-byte code page's decoder stand-in: 0x82 0xA0 is one character
// (U+3042) whose trail byte is no ASCII, 0x95 0x5C one (U+8868) whose trail
// byte looks like a backslash; a lone 0x95 cannot be decoded.
std::u16string DecodeDoubleByte(const std::string& ansi)
{
    std::u16string text;
    for (size_t i = 0; i < ansi.size(); ++i) {
        const unsigned char byte = static_cast<unsigned char>(ansi[i]);
        if (byte < 0x80) {
            text += static_cast<char16_t>(byte);
        } else if (ansi.compare(i, 2, "\x82\xA0") == 0) {
            text += u'\u3042';
            ++i;
        } else if (ansi.compare(i, 2, "\x95\x5C") == 0) {
            text += u'\u8868';
            ++i;
        } else {
            return std::u16string();
        }
    }
    return text;
}

// Characters outside the basic plane arrive as surrogate pairs; half a pair
// stands for no character. A few bytes stand for the characters at the edges
// of the UTF-8 lengths and of the surrogate ranges.
std::u16string DecodePairs(const std::string& ansi)
{
    std::u16string text;
    for (const char c : ansi) {
        const unsigned char byte = static_cast<unsigned char>(c);
        if (byte == 0xF0) {
            text += u"\U0001F600";
        } else if (byte == 0xF1) {
            text += static_cast<char16_t>(0xD83D);
        } else if (byte == 0xF2) {
            text += u"\u07FF\u0800";
        } else if (byte == 0xF3) {
            text += static_cast<char16_t>(0xDC00);
        } else if (byte == 0xF4) {
            text += u"\U000103FF";
        } else {
            text += static_cast<char16_t>(byte);
        }
    }
    return text;
}

}  // namespace

// The whole text is decoded before it is encoded: a trail byte that looks like
// ASCII belongs to its character. What cannot be decoded keeps its own bytes.
TEST(PurchaseAddress, OpeningDecodesTheCodePageBeforeEncoding)
{
    const struct {
        const char* address;
        PurchaseAddress::AnsiDecoder decode;
        const char* encoded;
    } kCases[] = {
        {"?a=\x82\xA0&b=\x95\x5C", DecodeDoubleByte, "?a=%E3%81%82&b=%E8%A1%A8"},
        {"?a=\x95 x", DecodeDoubleByte, "?a=%95%20x"},
        {"?a=\xF0-\xF1", DecodePairs, "?a=%F0%9F%98%80-%EF%BF%BD"},
        {"?a=\xF2-\xF3-\xF4", DecodePairs, "?a=%DF%BF%E0%A0%80-%EF%BF%BD-%F0%90%8F%BF"},
        {"?a=\xE9 b", nullptr, "?a=%E9%20b"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.address);
        EXPECT_EQ(c.encoded, PurchaseAddress::EncodeForOpening(c.address, c.decode));
    }
}

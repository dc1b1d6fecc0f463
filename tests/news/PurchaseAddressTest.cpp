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

// What the link hands the browser: blanks and bytes above 127 as %XX, the rest
// (also what has a meaning in addresses) unchanged.
TEST(PurchaseAddress, OpeningEncodesBlanksAndBytesAbove127)
{
    const char* const kCases[][2] = {
        {"http://t.example/tracking.aspx?affiliate=big shop", "http://t.example/tracking.aspx?affiliate=big%20shop"},
        {"?affiliate=M\xFCller&subaffiliate=\xE9t\xE9", "?affiliate=M%FCller&subaffiliate=%E9t%E9"},
        {"?a=\x80\xFF\x7F", "?a=%80%FF\x7F"},
        {"?a=50%&b=\"q\"<x>", "?a=50%&b=\"q\"<x>"},
        {"", ""},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c[0]);
        EXPECT_EQ(c[1], PurchaseAddress::EncodeForOpening(c[0]));
    }
}

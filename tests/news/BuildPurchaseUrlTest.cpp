// The purchase address built from fxzel.ini of a program folder, read with
// the platform's INI rules, and the tracking site of the build.
#include "BuildPurchaseUrl.h"

#include <gtest/gtest.h>

#include <string>

#include "ScratchFolder.h"

namespace {

const std::string kAddressStart = std::string(HALDREX_TRACKING_BASE) + "/tracking.aspx";

// GoogleTest builds a new fixture for each test, so no fxzel.ini carries over from one test to the
// next.
class BuildPurchaseUrlTest : public ::testing::Test {
protected:
    std::string Build(const std::string& fxzel)
    {
        ScratchFolder::WriteBytes(folder_.File("fxzel.ini"), fxzel);
        return Build();
    }
    // Leaves the folder as it is, which lets a test ask for the address with no fxzel.ini there.
    std::string Build() { return BuildPurchaseUrl("buy", folder_.Path().c_str()).c_str(); }

    ScratchFolder folder_;
};

}  // namespace

TEST_F(BuildPurchaseUrlTest, MissingFileGivesTheDefaultAffiliate)
{
    EXPECT_EQ(kAddressStart + "?affiliate=haldrex&subaffiliate=&url=buy.aspx", Build());
}

// The first underscore splits the value, so "shop_spring_2" gives "shop" and "spring_2". An empty
// first part falls back to "haldrex", while an empty second part stays empty. Section and key
// match in any case, and outer spaces and quotes are dropped.
TEST_F(BuildPurchaseUrlTest, LocationFromTheSettingsFile)
{
    const struct {
        const char* file;
        const char* query;
    } kCases[] = {
        {"[Other]\r\nLocation=shop\r\n", "?affiliate=haldrex&subaffiliate=&url=buy.aspx"},
        {"[Affiliate]\r\nPlace=shop\r\n", "?affiliate=haldrex&subaffiliate=&url=buy.aspx"},
        {"[Affiliate]\r\nLocation=\r\n", "?affiliate=haldrex&subaffiliate=&url=buy.aspx"},
        {"[Affiliate]\r\nLocation=shop\r\n", "?affiliate=shop&subaffiliate=&url=buy.aspx"},
        {"[affiliate]\r\nlocation = shop_spring \r\n", "?affiliate=shop&subaffiliate=spring&url=buy.aspx"},
        {"[Affiliate]\r\nLocation=_spring\r\n", "?affiliate=haldrex&subaffiliate=spring&url=buy.aspx"},
        {"[Affiliate]\r\nLocation=shop_spring_2\r\n", "?affiliate=shop&subaffiliate=spring_2&url=buy.aspx"},
        {"[Affiliate]\r\nLocation=shop_\r\n", "?affiliate=shop&subaffiliate=&url=buy.aspx"},
        {"[Affiliate]\r\nLocation=\"big shop_a&b=c\"\r\n", "?affiliate=big shop&subaffiliate=a&b=c&url=buy.aspx"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.file);
        EXPECT_EQ(kAddressStart + c.query, Build(c.file));
    }
}

// At most 127 characters of "Location" are read, and each part keeps 63.
TEST_F(BuildPurchaseUrlTest, LongLocationIsCut)
{
    // The 100 a's and the underscore use 101 of the 127 characters read, which leaves 26 b's. The
    // a's are then cut to 63.
    const std::string a(100, 'a');
    const std::string b(100, 'b');
    EXPECT_EQ(kAddressStart + "?affiliate=" + std::string(63, 'a') + "&subaffiliate=" + std::string(26, 'b') +
                  "&url=buy.aspx",
              Build("[Affiliate]\r\nLocation=" + a + "_" + b + "\r\n"));
    // Here all 105 characters are read, so only the limit of the part itself cuts the b's to 63.
    EXPECT_EQ(kAddressStart + "?affiliate=shop&subaffiliate=" + std::string(63, 'b') + "&url=buy.aspx",
              Build("[Affiliate]\r\nLocation=shop_" + b + "\r\n"));
}

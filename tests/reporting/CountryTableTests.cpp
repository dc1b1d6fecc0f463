// The country table and how stored numbers map to the country box.
#include "CountryTable.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <string>

namespace {

std::string Lower(const char* text)
{
    std::string lower(text);
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

}  // namespace

TEST(CountryTable, NamesAreExactlyAsWrittenAtTheirNumbers)
{
    struct Case {
        int number;
        const char* name;
    };
    const Case cases[] = {
        {1, "Afghanistan"},
        {16, "Bahamas, The"},
        {46, "Cocos (Keeling) Islands"},
        {52, "Cote D'Ivoire (Ivory Coast)"},
        {95, "Hong Kong S.A.R."},
        {112, "Korea, North"},
        {164, "Papua new Guinea"},
        {195, "South Georgia And The South Sandwich Islands"},
        {227, "Vatican City State (Holy See)"},
        {236, "Zimbabwe"},
    };
    for (const Case& c : cases) {
        ASSERT_NE(nullptr, CountryTable::Name(c.number)) << c.number;
        EXPECT_STREQ(c.name, CountryTable::Name(c.number)) << c.number;
    }
}

TEST(CountryTable, HoldsTwoHundredThirtySixCountriesInAlphabeticalOrder)
{
    EXPECT_EQ(nullptr, CountryTable::Name(0));
    EXPECT_EQ(nullptr, CountryTable::Name(-1));
    EXPECT_EQ(nullptr, CountryTable::Name(237));
    for (int number = 1; number <= 236; ++number) {
        ASSERT_NE(nullptr, CountryTable::Name(number)) << number;
        EXPECT_GT(std::strlen(CountryTable::Name(number)), 0u) << number;
        if (number > 1) {
            EXPECT_LT(Lower(CountryTable::Name(number - 1)), Lower(CountryTable::Name(number))) << number;
        }
    }
}

TEST(CountryTable, StoredNumbersAndBoxEntriesMapBothWays)
{
    // The box shows "<Other country>" first, stored as 237; then the table.
    struct Case {
        int number;
        int selection;
    };
    const Case roundTrips[] = {{237, 0}, {1, 1}, {100, 100}, {236, 236}};
    for (const Case& c : roundTrips) {
        EXPECT_EQ(c.selection, CountryTable::SelectionForNumber(c.number)) << c.number;
        EXPECT_EQ(c.number, CountryTable::NumberForSelection(c.selection)) << c.selection;
    }
    for (int number : {0, -1, 238, 1000}) EXPECT_EQ(-1, CountryTable::SelectionForNumber(number)) << number;
    for (int selection : {-1, 237, 500}) EXPECT_EQ(0, CountryTable::NumberForSelection(selection)) << selection;
}

// The country table and how stored numbers map to the country box.
#include "CountryTable.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <string>

namespace {

// Folds case so that the order check compares letters alone; capitals would otherwise sort before
// all small letters.
std::string Lower(const char* text)
{
    std::string lower(text);
    // tolower is defined only for EOF and the values of an unsigned char. A plain char above 127
    // may be negative, so it is cast first.
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

// The whole list, in the order and spelling the country box shows: a
// country's number is its place here, counted from 1.
const char* const kCountries[] = {
    "Afghanistan", "Albania", "Algeria", "American Samoa", "Andorra", "Angola", "Anguilla",
    "Antarctica", "Antigua And Barbuda", "Argentina", "Armenia", "Aruba", "Australia", "Austria",
    "Azerbaijan", "Bahamas, The", "Bahrain", "Bangladesh", "Barbados", "Belarus", "Belgium",
    "Belize", "Benin", "Bermuda", "Bhutan", "Bolivia", "Bosnia and Herzegovina", "Botswana",
    "Bouvet Island", "Brazil", "British Indian Ocean Territory", "Brunei", "Bulgaria",
    "Burkina Faso", "Burundi", "Cambodia", "Cameroon", "Canada", "Cape Verde", "Cayman Islands",
    "Central African Republic", "Chad", "Chile", "China", "Christmas Island",
    "Cocos (Keeling) Islands", "Colombia", "Comoros", "Congo", "Cook Islands", "Costa Rica",
    "Cote D'Ivoire (Ivory Coast)", "Croatia (Hrvatska)", "Cuba", "Cyprus", "Czech Republic",
    "Denmark", "Djibouti", "Dominica", "Dominican Republic", "East Timor", "Ecuador", "Egypt",
    "El Salvador", "Equatorial Guinea", "Eritrea", "Estonia", "Ethiopia",
    "Falkland Islands (Islas Malvinas)", "Faroe Islands", "Fiji Islands", "Finland", "France",
    "French Guiana", "French Polynesia", "French Southern Territories", "Gabon", "Gambia, The",
    "Georgia", "Germany", "Ghana", "Gibraltar", "Greece", "Greenland", "Grenada", "Guadeloupe",
    "Guam", "Guatemala", "Guinea", "Guinea-Bissau", "Guyana", "Haiti",
    "Heard and McDonald Islands", "Honduras", "Hong Kong S.A.R.", "Hungary", "Iceland", "India",
    "Indonesia", "Iran", "Iraq", "Ireland", "Israel", "Italy", "Jamaica", "Japan", "Jordan",
    "Kazakhstan", "Kenya", "Kiribati", "Korea", "Korea, North", "Kuwait", "Kyrgyzstan", "Laos",
    "Latvia", "Lebanon", "Lesotho", "Liberia", "Libya", "Liechtenstein", "Lithuania", "Luxembourg",
    "Macau S.A.R.", "Macedonia", "Madagascar", "Malawi", "Malaysia", "Maldives", "Mali", "Malta",
    "Marshall Islands", "Martinique", "Mauritania", "Mauritius", "Mayotte", "Mexico", "Micronesia",
    "Moldova", "Monaco", "Mongolia", "Montserrat", "Morocco", "Mozambique", "Myanmar", "Namibia",
    "Nauru", "Nepal", "Netherlands Antilles", "Netherlands, The", "New Caledonia", "New Zealand",
    "Nicaragua", "Niger", "Nigeria", "Niue", "Norfolk Island", "Northern Mariana Islands",
    "Norway", "Oman", "Pakistan", "Palau", "Panama", "Papua new Guinea", "Paraguay", "Peru",
    "Philippines", "Pitcairn Island", "Poland", "Portugal", "Puerto Rico", "Qatar", "Reunion",
    "Romania", "Russia", "Rwanda", "Saint Helena", "Saint Kitts And Nevis", "Saint Lucia",
    "Saint Pierre and Miquelon", "Saint Vincent And The Grenadines", "Samoa", "San Marino",
    "Sao Tome and Principe", "Saudi Arabia", "Senegal", "Seychelles", "Sierra Leone", "Singapore",
    "Slovakia", "Slovenia", "Solomon Islands", "Somalia", "South Africa",
    "South Georgia And The South Sandwich Islands", "Spain", "Sri Lanka", "Sudan", "Suriname",
    "Svalbard And Jan Mayen Islands", "Swaziland", "Sweden", "Switzerland", "Syria", "Taiwan",
    "Tajikistan", "Tanzania", "Thailand", "Togo", "Tokelau", "Tonga", "Trinidad And Tobago",
    "Tunisia", "Turkey", "Turkmenistan", "Turks And Caicos Islands", "Tuvalu", "Uganda", "Ukraine",
    "United Arab Emirates", "United Kingdom", "United States",
    "United States Minor Outlying Islands", "Uruguay", "Uzbekistan", "Vanuatu",
    "Vatican City State (Holy See)", "Venezuela", "Vietnam", "Virgin Islands (British)",
    "Virgin Islands (US)", "Wallis And Futuna Islands", "Yemen", "Yugoslavia", "Zambia",
    "Zimbabwe",
};

}  // namespace

TEST(CountryTable, EveryNameIsExactlyAsWrittenAtItsNumber)
{
    // Checked before the loop, because a shorter list would make the loop read past the end of
    // kCountries.
    ASSERT_EQ(236u, sizeof kCountries / sizeof kCountries[0]);
    for (int number = 1; number <= 236; ++number) {
        SCOPED_TRACE(number);
        ASSERT_NE(nullptr, CountryTable::Name(number));
        // Numbers count from 1 and the array from 0: number 1 is compared with kCountries[0],
        // number 236 with kCountries[235].
        EXPECT_STREQ(kCountries[number - 1], CountryTable::Name(number));
    }
}

TEST(CountryTable, HoldsTwoHundredThirtySixCountriesInAlphabeticalOrder)
{
    // The neighbours just outside 1 to 236 have no name. That includes 237, which is a valid
    // stored number but stands for the box's own first entry and not for a row of the table.
    EXPECT_EQ(nullptr, CountryTable::Name(0));
    EXPECT_EQ(nullptr, CountryTable::Name(-1));
    EXPECT_EQ(nullptr, CountryTable::Name(237));
    for (int number = 1; number <= 236; ++number) {
        ASSERT_NE(nullptr, CountryTable::Name(number)) << number;
        EXPECT_GT(std::strlen(CountryTable::Name(number)), 0u) << number;
        // Number 1 has no predecessor to compare with.
        if (number > 1) {
            // Strictly less, so a name entered twice fails as well as one out of place. Spaces and
            // punctuation count too: "Netherlands Antilles" comes before "Netherlands, The"
            // because a space sorts before a comma.
            EXPECT_LT(Lower(CountryTable::Name(number - 1)), Lower(CountryTable::Name(number))) << number;
        }
    }
}

TEST(CountryTable, StoredNumbersAndBoxEntriesMapBothWays)
{
    // The box shows "<Other country>" first, stored as 237; then the table.
    struct Case {
        // The number as kept in the settings, 1 to 237.
        int number;
        // The index in the country box, counted from 0.
        int selection;
    };
    // Both ends of the range and one number from the middle. Because "<Other country>" takes index
    // 0, each table country has the same index as its number, and only 237 differs, mapping to 0.
    const Case roundTrips[] = {{237, 0}, {1, 1}, {100, 100}, {236, 236}};
    for (const Case& c : roundTrips) {
        EXPECT_EQ(c.selection, CountryTable::SelectionForNumber(c.number)) << c.number;
        EXPECT_EQ(c.number, CountryTable::NumberForSelection(c.selection)) << c.selection;
    }
    // The two directions report failure differently. An unknown number gives -1, which as a combo
    // box index means no selection; 238 is the first number past the valid ones.
    for (int number : {0, -1, 238, 1000}) EXPECT_EQ(-1, CountryTable::SelectionForNumber(number)) << number;
    // An index outside the box gives 0, which is no country's number. Here 237 is out of range,
    // although it is valid as a stored number: the last index is 236.
    for (int selection : {-1, 237, 500}) EXPECT_EQ(0, CountryTable::NumberForSelection(selection)) << selection;
}

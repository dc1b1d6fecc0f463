/*
 * Holds the country names and converts between a country's number and its position in a list box
 * whose first row stands for any other country. The numbers are stored in the settings, so a name
 * inserted, removed or moved would make numbers already stored point to a different country. The
 * array has a fixed size: too many names do not compile, but too few would leave null pointers at
 * its end.
 */
#include "CountryTable.h"

namespace {

// In alphabetical order; a country's number is its place in this table, from 1.
const char* const kNames[CountryTable::kCountryCount] = {
    "Afghanistan", "Albania", "Algeria", "American Samoa",
    "Andorra", "Angola", "Anguilla", "Antarctica",
    "Antigua And Barbuda", "Argentina", "Armenia", "Aruba",
    "Australia", "Austria", "Azerbaijan", "Bahamas, The",
    "Bahrain", "Bangladesh", "Barbados", "Belarus",
    "Belgium", "Belize", "Benin", "Bermuda",
    "Bhutan", "Bolivia", "Bosnia and Herzegovina", "Botswana",
    "Bouvet Island", "Brazil", "British Indian Ocean Territory", "Brunei",
    "Bulgaria", "Burkina Faso", "Burundi", "Cambodia",
    "Cameroon", "Canada", "Cape Verde", "Cayman Islands",
    "Central African Republic", "Chad", "Chile", "China",
    "Christmas Island", "Cocos (Keeling) Islands", "Colombia", "Comoros",
    "Congo", "Cook Islands", "Costa Rica", "Cote D'Ivoire (Ivory Coast)",
    "Croatia (Hrvatska)", "Cuba", "Cyprus", "Czech Republic",
    "Denmark", "Djibouti", "Dominica", "Dominican Republic",
    "East Timor", "Ecuador", "Egypt", "El Salvador",
    "Equatorial Guinea", "Eritrea", "Estonia", "Ethiopia",
    "Falkland Islands (Islas Malvinas)", "Faroe Islands", "Fiji Islands", "Finland",
    "France", "French Guiana", "French Polynesia", "French Southern Territories",
    "Gabon", "Gambia, The", "Georgia", "Germany",
    "Ghana", "Gibraltar", "Greece", "Greenland",
    "Grenada", "Guadeloupe", "Guam", "Guatemala",
    "Guinea", "Guinea-Bissau", "Guyana", "Haiti",
    "Heard and McDonald Islands", "Honduras", "Hong Kong S.A.R.", "Hungary",
    "Iceland", "India", "Indonesia", "Iran",
    "Iraq", "Ireland", "Israel", "Italy",
    "Jamaica", "Japan", "Jordan", "Kazakhstan",
    "Kenya", "Kiribati", "Korea", "Korea, North",
    "Kuwait", "Kyrgyzstan", "Laos", "Latvia",
    "Lebanon", "Lesotho", "Liberia", "Libya",
    "Liechtenstein", "Lithuania", "Luxembourg", "Macau S.A.R.",
    "Macedonia", "Madagascar", "Malawi", "Malaysia",
    "Maldives", "Mali", "Malta", "Marshall Islands",
    "Martinique", "Mauritania", "Mauritius", "Mayotte",
    "Mexico", "Micronesia", "Moldova", "Monaco",
    "Mongolia", "Montserrat", "Morocco", "Mozambique",
    "Myanmar", "Namibia", "Nauru", "Nepal",
    "Netherlands Antilles", "Netherlands, The", "New Caledonia", "New Zealand",
    "Nicaragua", "Niger", "Nigeria", "Niue",
    "Norfolk Island", "Northern Mariana Islands", "Norway", "Oman",
    "Pakistan", "Palau", "Panama", "Papua new Guinea",
    "Paraguay", "Peru", "Philippines", "Pitcairn Island",
    "Poland", "Portugal", "Puerto Rico", "Qatar",
    "Reunion", "Romania", "Russia", "Rwanda",
    "Saint Helena", "Saint Kitts And Nevis", "Saint Lucia", "Saint Pierre and Miquelon",
    "Saint Vincent And The Grenadines", "Samoa", "San Marino", "Sao Tome and Principe",
    "Saudi Arabia", "Senegal", "Seychelles", "Sierra Leone",
    "Singapore", "Slovakia", "Slovenia", "Solomon Islands",
    "Somalia", "South Africa", "South Georgia And The South Sandwich Islands", "Spain",
    "Sri Lanka", "Sudan", "Suriname", "Svalbard And Jan Mayen Islands",
    "Swaziland", "Sweden", "Switzerland", "Syria",
    "Taiwan", "Tajikistan", "Tanzania", "Thailand",
    "Togo", "Tokelau", "Tonga", "Trinidad And Tobago",
    "Tunisia", "Turkey", "Turkmenistan", "Turks And Caicos Islands",
    "Tuvalu", "Uganda", "Ukraine", "United Arab Emirates",
    "United Kingdom", "United States", "United States Minor Outlying Islands", "Uruguay",
    "Uzbekistan", "Vanuatu", "Vatican City State (Holy See)", "Venezuela",
    "Vietnam", "Virgin Islands (British)", "Virgin Islands (US)", "Wallis And Futuna Islands",
    "Yemen", "Yugoslavia", "Zambia", "Zimbabwe",
};

}  // namespace

// Gives a pointer to constant text that stays valid for the whole run and must not be freed, or
// null for a number outside the table. The row for other countries gets its text from the dialog.
const char* CountryTable::Name(int number)
{
    // Numbers start at 1 and the array at 0, so number 13 reads kNames[12], "Australia". The range
    // is checked first, so 0 or a negative number never reaches the array.
    return number >= 1 && number <= kCountryCount ? kNames[number - 1] : nullptr;
}

int CountryTable::SelectionForNumber(int number)
{
    // Tested before the range, because this value maps to the first row and not to itself. It must
    // lie outside 1 to kCountryCount, or the country with that number would be shown as the other
    // row.
    if (number == kOtherCountry) return 0;
    // Number 13 gives position 13, as the first row makes up for counting from 1. A damaged or
    // absent number gives -1, the list box value for no selection.
    return number >= 1 && number <= kCountryCount ? number : -1;
}

// Undoes SelectionForNumber for every valid position.
int CountryTable::NumberForSelection(int selection)
{
    if (selection == 0) return kOtherCountry;
    // Here 0 means that nothing valid is selected, and the dialog refuses to save it while
    // reporting is on. For that reason kOtherCountry cannot be 0, or choosing the first row would
    // be taken for no choice.
    return selection >= 1 && selection <= kCountryCount ? selection : 0;
}

#pragma once
// The countries a user can report from, and how a stored country number maps
// to the country box, whose first entry is "<Other country>" followed by the
// table in order. Plain C++ without windows.h.
class CountryTable {
public:
    static const int kCountryCount = 236;
    // Stored for the box's first entry, "<Other country>".
    static const int kOtherCountry = kCountryCount + 1;

    // The English name of country 1 to 236; nullptr for any other number.
    static const char* Name(int number);
    // The box entry for a stored number; -1 (no selection) for 0 and every
    // number that names no entry.
    static int SelectionForNumber(int number);
    // The number to store for a box entry; 0 when there is no such entry.
    static int NumberForSelection(int selection);
};

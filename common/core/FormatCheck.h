#pragma once
// Checks printf- and scanf-style formats before they are used, so a text taken
// from a settings file can serve as a format without reading garbage from the
// argument list or writing through %n. Plain C++ without windows.h.
#include <cstddef>

class FormatCheck {
public:
    // The widest field a format may ask for: the longest text a settings line holds.
    static const int kMaxFieldWidth = 1023;

    // Kind of one argument as it travels through "...".
    enum class Arg {
        Int32,    // integer, character and enum types of at most 32 bits (promoted to int)
        Int64,    // 64-bit integers
        Double,   // float and double
        String,   // const char* to a NUL-terminated narrow string
        Pointer   // any other pointer, printed with %p
    };

    // True when every conversion of the printf format takes the next argument
    // and that argument has the matching kind, and all count arguments are used.
    // "%%" takes none. Refused: %n, wide strings and characters (%S, %ls, %C,
    // %lc), long double, positional arguments ("%1$d"), widths and precisions
    // above kMaxFieldWidth or given by "*", and anything malformed.
    static bool Matches(const char* format, const Arg* args, size_t count);

    // True when the scanf format is one numeric or character conversion and
    // nothing else ("%d", "%4x", "%lf", "%3c"); bytesWritten receives the size of
    // what sscanf stores for it. Strings, scan sets, "*" suppression, %n and
    // widths above kMaxFieldWidth are refused.
    static bool SingleScanConversion(const char* format, size_t* bytesWritten);
};

#pragma once
#include <string>

// ANSI text read by characters of its code page, as Windows 9x reads names:
// in a double-byte code page a lead byte and its trail byte are one character,
// so a trail byte of 0x5C is no backslash and a trail byte between 'A' and 'Z'
// is no letter. Each character becomes one 16-bit unit: a single byte keeps its
// value, a double-byte character is lead * 256 + trail (never below 0x8100,
// so it never equals a character the path rules look at).
//
// Plain text work without windows.h: which bytes lead comes in as a function
// (IsDBCSLeadByteEx on Windows, a fixed table in the tests).
class CodePageText {
public:
    typedef bool (*IsLeadByte)(unsigned char byte);

    // The characters of ansi; false for a lead byte without its trail byte, a
    // lead byte below 0x80 or a NUL inside the text. isLead may be null (a
    // single-byte code page).
    static bool Decode(const std::string& ansi, IsLeadByte isLead, std::u16string* characters);
    // The bytes of characters made by Decode.
    static std::string Encode(const std::u16string& characters);
    // The lead bytes of code page 932 (Japanese), for tests and for callers
    // that know that code page is in use.
    static bool IsLeadByte932(unsigned char byte);
};

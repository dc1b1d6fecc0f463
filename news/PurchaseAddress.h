#pragma once
// The purchase address: the vendor's tracking page with the affiliate and
// sub-affiliate of "Location" in fxzel.ini and the page to forward to. Plain
// C++ without windows.h, so it also builds natively for sanitizer and fuzzer runs.
#include <cstddef>
#include <string>

class PurchaseAddress {
public:
    // Each field holds at most 63 characters; longer parts are cut.
    static const size_t kFieldSize = 64;
    // "Location" is read into a buffer of this size.
    static const size_t kLocationSize = 128;
    static const char kDefaultAffiliate[];

    struct Affiliate {
        char affiliate[kFieldSize];
        char subAffiliate[kFieldSize];
    };

    // Splits at the first underscore: the part before it is the affiliate
    // ("haldrex" when it is empty), everything after it the sub-affiliate.
    // Without an underscore the whole value is the affiliate. An empty or
    // missing value gives the default affiliate.
    static Affiliate Split(const char* location);

    // base + "/tracking.aspx?affiliate=" ... "&subaffiliate=" ... "&url=" page ".aspx",
    // every part inserted as it is, nothing encoded.
    static std::string Compose(const char* base, const Affiliate& affiliate, const char* page);

    // Turns text of the ANSI code page into UTF-16 code units; an empty result
    // for text that is not empty means it could not be converted. The Windows
    // build hands the system's conversion, DecodeWindows1252 is code page 1252's.
    using AnsiDecoder = std::u16string (*)(const std::string& ansi);
    static std::u16string DecodeWindows1252(const std::string& ansi);

    // The address as the browser is given it: every character that may not
    // stand unescaped in a web address (controls, blanks, '"', '<', '>', '\\',
    // '^', '`', '{', '|', '}') as %XX, and each character above 127 as the %XX
    // of its UTF-8 bytes, as browsers send international addresses. Everything
    // else, also what has a meaning in addresses ('&', '=', '?', '#', '%'), stays
    // as it is. Text the decoder cannot convert has its bytes above 127 encoded
    // as they are.
    static std::string EncodeForOpening(const std::string& address, AnsiDecoder decode = DecodeWindows1252);
};

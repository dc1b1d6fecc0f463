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

    // The address as the browser is given it: blanks and bytes above 127 (an
    // affiliate written in the user's code page) percent-encoded as %XX, every
    // other character as it is.
    static std::string EncodeForOpening(const std::string& address);
};

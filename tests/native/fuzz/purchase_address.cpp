// The purchase address from any "Location" and page word: every part goes in
// unchanged and in its fixed order. Encoded for opening, it holds no blank and no
// byte above 127, each of which became three characters.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "PurchaseAddress.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The first zero byte separates the location from the page word.
    const std::string input(reinterpret_cast<const char*>(data), size);
    const size_t zero = input.find('\0');
    const std::string location = input.substr(0, zero);
    const std::string page = zero == std::string::npos ? "buy" : input.substr(zero + 1).c_str();

    const PurchaseAddress::Affiliate split = PurchaseAddress::Split(location.c_str());
    const std::string address = PurchaseAddress::Compose("http://www.haldrex-av.example", split, page.c_str());
    const std::string expected = std::string("http://www.haldrex-av.example/tracking.aspx?affiliate=") +
                                 split.affiliate + "&subaffiliate=" + split.subAffiliate + "&url=" + page + ".aspx";
    if (address != expected) std::abort();

    const std::string encoded = PurchaseAddress::EncodeForOpening(address);
    size_t escaped = 0;
    for (const char c : address) {
        const unsigned char byte = static_cast<unsigned char>(c);
        if (byte == ' ' || byte > 127) ++escaped;
    }
    for (const char c : encoded) {
        const unsigned char byte = static_cast<unsigned char>(c);
        if (byte == ' ' || byte > 127) std::abort();
    }
    if (encoded.size() != address.size() + 2 * escaped) std::abort();
    return 0;
}

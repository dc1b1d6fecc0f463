// The purchase address from any "Location" and page word: every part goes in
// unchanged and in its fixed order. Encoded for opening, it holds only characters
// that may stand in a web address.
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

    // Encoded for opening: only characters that may stand in an address, the
    // address's own such characters in their order, and at most three escapes
    // (one character of code page 1252 in UTF-8) for each byte.
    const std::string encoded = PurchaseAddress::EncodeForOpening(address);
    const auto mayStand = [](unsigned char byte) {
        return byte > 0x20 && byte < 0x7F && std::strchr("\"<>\\^`{|}", byte) == nullptr;
    };
    for (const char c : encoded) {
        if (!mayStand(static_cast<unsigned char>(c))) std::abort();
    }
    size_t next = 0;
    for (const char c : address) {
        if (!mayStand(static_cast<unsigned char>(c))) continue;
        next = encoded.find(c, next);
        if (next == std::string::npos) std::abort();
        ++next;
    }
    if (encoded.size() > 9 * address.size()) std::abort();
    return 0;
}

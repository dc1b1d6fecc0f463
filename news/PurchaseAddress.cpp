#include "PurchaseAddress.h"

#include <cstring>

const char PurchaseAddress::kDefaultAffiliate[] = "haldrex";

namespace {

// Copies at most the field's size - 1 characters; the field stays terminated.
void CopyCut(char (&field)[PurchaseAddress::kFieldSize], const char* begin, size_t length)
{
    if (length > sizeof field - 1) length = sizeof field - 1;
    std::memcpy(field, begin, length);
    field[length] = '\0';
}

}  // namespace

PurchaseAddress::Affiliate PurchaseAddress::Split(const char* location)
{
    Affiliate result = {};
    if (!location || !*location) location = kDefaultAffiliate;
    const char* underscore = std::strchr(location, '_');
    if (!underscore) {
        CopyCut(result.affiliate, location, std::strlen(location));
        return result;
    }
    if (underscore == location) {
        CopyCut(result.affiliate, kDefaultAffiliate, sizeof kDefaultAffiliate - 1);
    } else {
        CopyCut(result.affiliate, location, static_cast<size_t>(underscore - location));
    }
    CopyCut(result.subAffiliate, underscore + 1, std::strlen(underscore + 1));
    return result;
}

std::string PurchaseAddress::Compose(const char* base, const Affiliate& affiliate, const char* page)
{
    std::string address = base ? base : "";
    address += "/tracking.aspx";
    address += "?affiliate=";
    address += affiliate.affiliate;
    address += "&subaffiliate=";
    address += affiliate.subAffiliate;
    address += "&url=";
    address += page ? page : "";
    address += ".aspx";
    return address;
}

std::string PurchaseAddress::EncodeForOpening(const std::string& address)
{
    static const char kHex[] = "0123456789ABCDEF";
    std::string encoded;
    encoded.reserve(address.size());
    for (const char c : address) {
        const unsigned char byte = static_cast<unsigned char>(c);
        if (byte == ' ' || byte > 127) {
            encoded += '%';
            encoded += kHex[byte >> 4];
            encoded += kHex[byte & 0x0F];
        } else {
            encoded += c;
        }
    }
    return encoded;
}

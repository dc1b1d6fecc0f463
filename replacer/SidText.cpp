/*
 * Turns the binary form of a security identifier into text, and reads no sub-authority before
 * Length has checked that all of them lie within the given size.
 */
#include "SidText.h"

namespace {

const size_t kHeader = 8;
// Windows never makes identifiers with more sub-authorities.
const unsigned kMaxSubAuthorities = 15;

}  // namespace

size_t SidText::Length(const unsigned char* bytes, size_t size)
{
    if (bytes == nullptr || size < kHeader || bytes[0] != 1 || bytes[1] > kMaxSubAuthorities)
        return 0;
    // An identifier with two sub-authorities takes 8 + 4 * 2 = 16 bytes.
    const size_t length = kHeader + 4u * bytes[1];
    return length <= size ? length : 0;
}

std::string SidText::FromBytes(const unsigned char* bytes, size_t size)
{
    if (Length(bytes, size) == 0)
        return std::string();
    unsigned long long authority = 0;
    for (int i = 2; i < 8; ++i)
        authority = (authority << 8) | bytes[i];
    std::string text = "S-1-" + std::to_string(authority);
    for (unsigned i = 0; i < bytes[1]; ++i) {
        const unsigned char* part = bytes + kHeader + 4 * i;
        // The top byte is widened before its shift, because 0x80 or more moved up 24 bits does not
        // fit a signed int.
        const unsigned long value = part[0] | (part[1] << 8) | (part[2] << 16) | (static_cast<unsigned long>(part[3]) << 24);
        text += "-" + std::to_string(value);
    }
    return text;
}

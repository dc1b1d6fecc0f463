/*
 * Turns code page bytes into 16-bit units and back: Decode packs a lead and trail byte into one
 * unit, and Encode splits units above 0xFF again.
 */
#include "CodePageText.h"

bool CodePageText::Decode(const std::string& ansi, IsLeadByte isLead, std::u16string* characters)
{
    std::u16string result;
    result.reserve(ansi.size());
    for (size_t i = 0; i < ansi.size(); ++i) {
        const unsigned char byte = static_cast<unsigned char>(ansi[i]);
        if (byte == 0)
            return false;
        if (isLead == nullptr || !isLead(byte)) {
            result += static_cast<char16_t>(byte);
            continue;
        }
        // A lead byte always pairs with the next byte, whatever that byte is.
        if (byte < 0x80 || i + 1 >= ansi.size() || ansi[i + 1] == '\0')
            return false;
        // The increment uses up the trail byte: 0x83 0x5C becomes 0x835C, and the loop goes on
        // after both.
        const unsigned char trail = static_cast<unsigned char>(ansi[++i]);
        result += static_cast<char16_t>(byte << 8 | trail);
    }
    // Written only here, so a failed Decode leaves the caller's string as it was.
    characters->swap(result);
    return true;
}

std::string CodePageText::Encode(const std::u16string& characters)
{
    std::string bytes;
    bytes.reserve(characters.size());
    for (char16_t character : characters) {
        if (character > 0xFF)
            bytes += static_cast<char>(character >> 8);
        bytes += static_cast<char>(character & 0xFF);
    }
    return bytes;
}

bool CodePageText::IsLeadByte932(unsigned char byte)
{
    return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

#include "ExpandEscapes.h"

namespace {

// Replaces every backslash-letter pair by control. The search walks whole
// characters, so a backslash that is the trail byte of a double-byte character
// starts no sequence. Restarting the search from the start after each
// replacement, as a plain substring search would, finds the same pairs: the
// inserted control character never forms a new pair with its neighbours and
// leaves the character boundaries of the rest of the text where they were.
void ReplacePass(std::string& text, char letter, char control, LeadBytePredicate isLeadByte)
{
    std::string::size_type read = 0;
    std::string::size_type write = 0;
    const std::string::size_type size = text.size();
    while (read < size) {
        const unsigned char byte = static_cast<unsigned char>(text[read]);
        if (isLeadByte && isLeadByte(byte) && read + 1 < size) {
            text[write++] = text[read++];
            text[write++] = text[read++];
        } else if (byte == '\\' && read + 1 < size && text[read + 1] == letter) {
            text[write++] = control;
            read += 2;
        } else {
            text[write++] = text[read++];
        }
    }
    text.resize(write);
}

} // namespace

void ExpandEscapes(std::string& text, LeadBytePredicate isLeadByte)
{
    ReplacePass(text, 'r', '\r', isLeadByte);
    ReplacePass(text, 'n', '\n', isLeadByte);
    ReplacePass(text, 't', '\t', isLeadByte);
}

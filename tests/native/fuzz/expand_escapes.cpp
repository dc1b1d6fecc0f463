// Escape expansion on hostile texts from settings files, in a single-byte
// code page and in a double-byte one (Shift-JIS lead bytes), where a
// backslash that is a trail byte starts no escape.
//
// The input's first byte picks the code page, the rest is the text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "ExpandEscapes.h"

namespace {

bool IsShiftJisLeadByte(unsigned char byte)
{
    return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1) return 0;
    std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    const size_t before = text.size();
    const LeadBytePredicate leadBytes = data[0] & 1 ? IsShiftJisLeadByte : nullptr;
    ExpandEscapes(text, leadBytes);
    // Each expansion turns two characters into one.
    if (text.size() > before) std::abort();
    // Without lead bytes no escape is left behind: an expanded pair never forms a new one.
    if (!leadBytes) {
        for (size_t i = 0; i + 1 < text.size(); ++i) {
            if (text[i] == '\\' && (text[i + 1] == 'r' || text[i + 1] == 'n' || text[i + 1] == 't'))
                std::abort();
        }
    }
    return 0;
}

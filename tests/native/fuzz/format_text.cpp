// Hostile translations as formats: FormatCheck decides whether a text may
// format the program's arguments, and a text it lets through must format
// within bounded memory; a scanf format it lets through must store exactly the
// bytes it reported.
//
// The input's first byte picks the arguments, the rest is the text.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "FormatCheck.h"

namespace {

using Arg = FormatCheck::Arg;

// No text a check let through may need more than this.
const int kMaxFormatted = 4 * 1024 * 1024;

template <class... Args>
void FormatIfAllowed(const std::string& text, const Arg* kinds, size_t count, Args... args)
{
    if (!FormatCheck::Matches(text.c_str(), kinds, count)) return;
    const int length = std::snprintf(nullptr, 0, text.c_str(), args...);
    if (length < 0) return;
    if (length > kMaxFormatted) {
        std::fprintf(stderr, "format let through needs %d bytes\n", length);
        std::abort();
    }
    std::unique_ptr<char[]> buffer(new char[static_cast<size_t>(length) + 1]);
    std::snprintf(buffer.get(), static_cast<size_t>(length) + 1, text.c_str(), args...);
}

void ScanIfAllowed(const std::string& text, const std::string& value)
{
    size_t bytes = 0;
    if (!FormatCheck::SingleScanConversion(text.c_str(), &bytes)) return;
    // Exactly the reported size, so a store beyond it is caught.
    std::unique_ptr<char[]> buffer(new char[bytes]);
    std::sscanf(value.c_str(), text.c_str(), buffer.get());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1 || size > 4096) return 0;
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    if (text.find('\0') != std::string::npos) return 0;
    const long long wide = 1234567890123LL;
    int local = 7;
    switch (data[0] % 8) {
    case 0: {
        const Arg kinds[] = {Arg::Int32, Arg::Int32};
        FormatIfAllowed(text, kinds, 2, 2, 5);
        break;
    }
    case 1: {
        const Arg kinds[] = {Arg::String};
        FormatIfAllowed(text, kinds, 1, "tolvane.ini");
        break;
    }
    case 2: {
        const Arg kinds[] = {Arg::String, Arg::Int32, Arg::Double};
        FormatIfAllowed(text, kinds, 3, "x.ini", 3, 1.5);
        break;
    }
    case 3: {
        const Arg kinds[] = {Arg::Int64};
        FormatIfAllowed(text, kinds, 1, wide);
        break;
    }
    case 4: {
        const Arg kinds[] = {Arg::Pointer, Arg::Int32};
        FormatIfAllowed(text, kinds, 2, static_cast<void*>(&local), 0x7fffffff);
        break;
    }
    case 5: {
        const Arg kinds[] = {Arg::Double};
        FormatIfAllowed(text, kinds, 1, 1e308);
        break;
    }
    case 6:
        FormatIfAllowed(text, nullptr, 0);
        break;
    default:
        ScanIfAllowed(text, "123456789012345678901234567890 abcdefghijklmnopqrstuvwxyz");
        ScanIfAllowed(text, std::string(2000, '7'));
        break;
    }
    return 0;
}

// The reader of the news marker pellow.dat, fed with any file content: it
// remembers a time only from at least 4 bytes, and that time is their
// little-endian value.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "NewsMarker.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::FILE* file = size ? fmemopen(const_cast<uint8_t*>(data), size, "rb") : std::tmpfile();
    if (!file) return 0;
    NewsMarker marker;
    marker.ReadFrom(file);
    std::fclose(file);
    if (marker.Known() != (size >= NewsMarker::kSize)) std::abort();
    if (marker.Known()) {
        unsigned char bytes[NewsMarker::kSize];
        NewsMarker::Encode(marker.Time(), bytes);
        for (size_t i = 0; i < NewsMarker::kSize; ++i) {
            if (bytes[i] != data[i]) std::abort();
        }
    }
    return 0;
}

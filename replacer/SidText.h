#pragma once
#include <cstddef>
#include <string>

// The text form of a security identifier ("S-1-5-32-544") read from its bytes:
// revision, count of sub-authorities, a 48-bit big-endian authority, then that
// many 32-bit little-endian sub-authorities. Plain byte work without windows.h,
// so a descriptor that the system handed over is read within its bounds.
class SidText {
public:
    // The identifier's size in bytes, or 0 when size bytes cannot hold one.
    static size_t Length(const unsigned char* bytes, size_t size);
    // Its text, or an empty text when the bytes hold no identifier.
    static std::string FromBytes(const unsigned char* bytes, size_t size);
};

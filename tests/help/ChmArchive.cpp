/*
 * Loads a whole help file into memory and turns its directory into a list of entries that can be
 * looked up and read. Open checks the file header, ReadDirectory follows the chain of listing
 * chunks, and ReadListingChunk appends the entries of each. A failure on this path goes through
 * Fail, which leaves a reason and an empty list. The lookups work on the stored bytes and entries,
 * so they need a successful Open first.
 */
#include "ChmArchive.h"
#include <fstream>
#include <sstream>

namespace {

const size_t kHeaderLength = 0x60;  // version 3 of the file header
const size_t kListingHeader = 0x14; // a listing chunk's own header before its entries

// Little-endian, built from the highest byte down: 03 00 00 00 gives 3. The unsigned cast stops
// bytes above 0x7F from being sign-extended. The caller makes sure four bytes are there.
uint32_t Read32(const std::string& bytes, size_t at)
{
    uint32_t value = 0;
    for (int i = 3; i >= 0; --i) value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

uint64_t Read64(const std::string& bytes, size_t at)
{
    return (static_cast<uint64_t>(Read32(bytes, at + 4)) << 32) | Read32(bytes, at);
}

// The directory's variable-length numbers: seven bits a byte, most significant
// first, the top bit set on every byte but the last.
bool ReadEncoded(const std::string& bytes, size_t* at, size_t end, uint64_t* value)
{
    *value = 0;
    // Ten bytes give 70 bits, enough for any 64-bit value, so a longer run is refused. For
    // example, 0x81 0x02 gives (1 << 7) | 2 = 130.
    for (int used = 0; *at < end && used < 10; ++used) {
        const unsigned char byte = static_cast<unsigned char>(bytes[(*at)++]);
        *value = (*value << 7) | (byte & 0x7F);
        if ((byte & 0x80) == 0) return true;
    }
    return false;
}

}  // namespace

// Returns false so that callers can return its result directly, and drops entries already read so
// that no partial directory remains.
bool ChmArchive::Fail(const std::string& reason)
{
    error_ = reason;
    entries_.clear();
    return false;
}

bool ChmArchive::Open(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file) return Fail("cannot open " + path);
    std::ostringstream content;
    content << file.rdbuf();
    bytes_ = content.str();
    entries_.clear();

    // The size comes first: the last field read below starts at 0x58 and ends at 0x60, exactly the
    // length required here.
    if (bytes_.size() < kHeaderLength || bytes_.compare(0, 4, "ITSF") != 0) return Fail("no ITSF header");
    if (Read32(bytes_, 4) != 3) return Fail("ITSF version " + std::to_string(Read32(bytes_, 4)) + ", not 3");
    if (Read32(bytes_, 8) != kHeaderLength) return Fail("unexpected ITSF header length");
    contentOffset_ = Read64(bytes_, 0x58);
    if (contentOffset_ > bytes_.size()) return Fail("content section beyond the end of the file");
    return ReadDirectory(Read64(bytes_, 0x48), Read64(bytes_, 0x50));
}

bool ChmArchive::ReadDirectory(uint64_t offset, uint64_t length)
{
    if (offset + length > bytes_.size() || length < 0x54) return Fail("directory beyond the end of the file");
    const size_t at = static_cast<size_t>(offset);
    if (bytes_.compare(at, 4, "ITSP") != 0) return Fail("no ITSP directory header");
    const uint32_t headerLength = Read32(bytes_, at + 8);
    const uint32_t chunkSize = Read32(bytes_, at + 0x10);
    const uint32_t firstListing = Read32(bytes_, at + 0x20);
    const uint32_t chunkCount = Read32(bytes_, at + 0x2C);
    // The product is formed in 64 bits, as 0x10000 chunks of 0x10000 bytes would wrap to 0 in 32.
    // The minimum size keeps the header reads and the subtraction in ReadListingChunk within the
    // chunk.
    if (chunkSize < kListingHeader || headerLength + static_cast<uint64_t>(chunkSize) * chunkCount > length) {
        return Fail("directory chunks do not fit the directory");
    }
    // Listing chunks form a chain; the count bounds the walk against a cycle.
    int32_t chunk = static_cast<int32_t>(firstListing);
    // A next number of 0xFFFFFFFF reads as -1 and ends the chain. With three chunks linked 0, 1, 0
    // and so on, the fourth step fails because walked has reached 3.
    for (uint32_t walked = 0; chunk != -1; ++walked) {
        if (chunk < 0 || static_cast<uint32_t>(chunk) >= chunkCount || walked >= chunkCount) {
            return Fail("broken chain of listing chunks");
        }
        const std::string bytes = bytes_.substr(at + headerLength + static_cast<size_t>(chunk) * chunkSize, chunkSize);
        if (!ReadListingChunk(bytes)) return false;
        chunk = static_cast<int32_t>(Read32(bytes, 0x10));
    }
    if (entries_.empty()) return Fail("empty directory");
    return true;
}

bool ChmArchive::ReadListingChunk(const std::string& chunk)
{
    if (chunk.compare(0, 4, "PMGL") != 0) return Fail("listing chunk without PMGL");
    const uint32_t freeSpace = Read32(chunk, 4);
    // The free space is the unused tail of the chunk, so entries stop before it. This check keeps
    // end from falling below the start of the entries.
    if (freeSpace > chunk.size() - kListingHeader) return Fail("listing chunk with too much free space");
    const size_t end = chunk.size() - freeSpace;
    size_t at = kListingHeader;
    while (at < end) {
        uint64_t nameLength = 0;
        // Compared with the room left rather than added to the position, so a huge length cannot
        // wrap around.
        if (!ReadEncoded(chunk, &at, end, &nameLength) || nameLength > end - at) {
            return Fail("listing entry name beyond its chunk");
        }
        Entry entry;
        entry.name = chunk.substr(at, static_cast<size_t>(nameLength));
        at += static_cast<size_t>(nameLength);
        if (!ReadEncoded(chunk, &at, end, &entry.section) || !ReadEncoded(chunk, &at, end, &entry.offset) ||
            !ReadEncoded(chunk, &at, end, &entry.length)) {
            return Fail("listing entry " + entry.name + " cut short");
        }
        entries_.push_back(entry);
    }
    return true;
}

// Exact, case-sensitive match; the first of several equal names wins. The pointer refers into the
// entry list, so another Open invalidates it.
const ChmArchive::Entry* ChmArchive::Find(const std::string& name) const
{
    for (const Entry& entry : entries_) {
        if (entry.name == name) return &entry;
    }
    return nullptr;
}

bool ChmArchive::ReadUncompressed(const Entry& entry, std::string* bytes) const
{
    if (entry.section != 0) return false;
    const uint64_t start = contentOffset_ + entry.offset;
    // The first test keeps the subtraction from wrapping. With 1000 bytes and a start of 900, a
    // length of 100 passes and 101 fails.
    if (start > bytes_.size() || entry.length > bytes_.size() - start) return false;
    *bytes = bytes_.substr(static_cast<size_t>(start), static_cast<size_t>(entry.length));
    return true;
}

bool ChmArchive::SystemRecord(uint16_t code, std::string* text) const
{
    const Entry* system = Find("/#SYSTEM");
    std::string bytes;
    if (system == nullptr || !ReadUncompressed(*system, &bytes)) return false;
    // A version number, then records of a 16-bit code, a 16-bit length and the data.
    for (size_t at = 4; at + 4 <= bytes.size();) {
        // One 32-bit read covers both fields: the bytes 03 00 0C 00 give 0x000C0003, so code 3 and
        // length 12.
        const uint16_t recordCode = static_cast<uint16_t>(Read32(bytes, at) & 0xFFFF);
        const size_t length = Read32(bytes, at) >> 16;
        at += 4;
        if (length > bytes.size() - at) return false;
        if (recordCode == code) {
            // The text ends at its first zero byte; without one, find returns npos and the whole
            // record is kept.
            const std::string data = bytes.substr(at, length);
            *text = data.substr(0, data.find('\0'));
            return true;
        }
        at += length;
    }
    return false;
}

#pragma once
// Reader of the container of a compiled help file (.chm): its header, its
// directory of named entries and the uncompressed content section. Plain C++,
// enough to check what a built help file holds; pages in the compressed
// section are listed with their sizes but not unpacked.
#include <cstdint>
#include <string>
#include <vector>

class ChmArchive {
public:
    struct Entry {
        std::string name;     // "/index.htm", "#SYSTEM", "::DataSpace/NameList"
        uint64_t section = 0; // 0 uncompressed, 1 compressed
        uint64_t offset = 0;  // within the section
        uint64_t length = 0;  // uncompressed size
    };

    // Reads the file; false with a reason in Error() when it is no valid archive.
    bool Open(const std::string& path);
    const std::string& Error() const { return error_; }

    const std::vector<Entry>& Entries() const { return entries_; }
    // The entry of that name; nullptr when there is none.
    const Entry* Find(const std::string& name) const;
    // The bytes of an entry of the uncompressed section; false for other entries.
    bool ReadUncompressed(const Entry& entry, std::string* bytes) const;

    // The records of "/#SYSTEM" by code: 2 the default topic, 3 the title.
    bool SystemRecord(uint16_t code, std::string* text) const;

private:
    bool Fail(const std::string& reason);
    bool ReadDirectory(uint64_t offset, uint64_t length);
    bool ReadListingChunk(const std::string& chunk);

    std::string bytes_;
    uint64_t contentOffset_ = 0;
    std::vector<Entry> entries_;
    std::string error_;
};

/*
 * Reads a PE module as plain bytes, without the system loader, and collects its imports, exported
 * names, section names, version texts and the signs of symbols or debug data. Load drives it: it
 * checks the headers, fills the section table, then hands directory addresses to the readers.
 * These turn relative addresses into file offsets through OffsetOf and fetch values through the
 * bounds-checked Read. Results are appended to lists that Load does not empty, so each file needs
 * its own object.
 */
#include "PeImage.h"
#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>

namespace {
const uint16_t kPe32Magic = 0x10b;
const uint16_t kPe32PlusMagic = 0x20b;
// Directory numbers are positions in the optional header's array of address and size pairs, eight
// bytes per entry.
const unsigned kExportDirectory = 0;
const unsigned kImportDirectory = 1;
const unsigned kResourceDirectory = 2;
const uint32_t kVersionResourceType = 16;
const uint32_t kSubdirectoryFlag = 0x80000000u;
const unsigned kDebugDirectory = 6;
const size_t kImportDescriptorSize = 20;
// Bounds the scan for a terminator: a text of 4095 characters still reads, one of 4096 is refused.
const size_t kLongestName = 4096;
}  // namespace

template <typename T>
bool PeImage::Read(size_t offset, T* value) const
{
    // Comparing the bytes left, instead of offset + sizeof(T), keeps a huge offset from wrapping
    // round and passing.
    if (offset > bytes_.size() || bytes_.size() - offset < sizeof(T))
        return false;
    std::memcpy(value, bytes_.data() + offset, sizeof(T));  // the format is little-endian, as the host
    return true;
}

// Returns false so that callers can record the reason and leave in one statement.
bool PeImage::Fail(const std::string& error)
{
    error_ = error;
    return false;
}

// Maps an address in the loaded image to a position in the file. With a section at address 0x1000
// whose data starts at 0x400 in the file, rva 0x1010 gives 0x410.
bool PeImage::OffsetOf(uint32_t rva, size_t* offset) const
{
    for (const Section& section : sectionTable_) {
        // A virtual size of zero falls back to the raw size. An address past the raw data is
        // refused too, as that part of a section exists only in memory.
        const uint32_t extent = section.virtualSize ? section.virtualSize : section.rawSize;
        if (rva >= section.virtualAddress && rva - section.virtualAddress < extent &&
            rva - section.virtualAddress < section.rawSize) {
            *offset = size_t(section.rawOffset) + (rva - section.virtualAddress);
            return *offset < bytes_.size();
        }
    }
    return false;
}

bool PeImage::ReadText(uint32_t rva, std::string* text) const
{
    size_t offset = 0;
    if (!OffsetOf(rva, &offset))
        return false;
    text->clear();
    for (; offset < bytes_.size() && text->size() < kLongestName; ++offset) {
        if (bytes_[offset] == 0)
            return true;
        text->push_back(static_cast<char>(bytes_[offset]));
    }
    // Reached when the file or the length limit ends before a zero byte; the text so far is then
    // not a valid name.
    return false;
}

bool PeImage::ReadImports(uint32_t directoryRva)
{
    size_t descriptor = 0;
    // No import directory is a valid module with an empty list, not an error.
    if (directoryRva == 0)
        return true;
    if (!OffsetOf(directoryRva, &descriptor))
        return Fail("import directory outside the sections");
    const size_t thunkSize = pe32Plus_ ? 8 : 4;
    for (;; descriptor += kImportDescriptorSize) {
        uint32_t lookupRva = 0, nameRva = 0, addressRva = 0;
        if (!Read(descriptor, &lookupRva) || !Read(descriptor + 12, &nameRva) || !Read(descriptor + 16, &addressRva))
            return Fail("import descriptor cut off");
        // A descriptor without a library name ends the table, which carries no count of its own.
        if (nameRva == 0)
            return true;
        std::string library;
        if (!ReadText(nameRva, &library))
            return Fail("import library name unreadable");
        size_t thunk = 0;
        // Some linkers leave the lookup table out; in the file the address table holds the same
        // entries, since only the loader overwrites them.
        if (!OffsetOf(lookupRva ? lookupRva : addressRva, &thunk))
            return Fail("import lookup table of " + library + " outside the sections");
        for (;; thunk += thunkSize) {
            uint64_t entry = 0;
            if (pe32Plus_) {
                if (!Read(thunk, &entry))
                    return Fail("import lookup table of " + library + " cut off");
            } else {
                uint32_t narrow = 0;
                if (!Read(thunk, &narrow))
                    return Fail("import lookup table of " + library + " cut off");
                // Widening 32-bit entries lets both formats share the tests below; only the
                // position of the ordinal flag differs.
                entry = narrow;
            }
            if (entry == 0)
                break;
            const uint64_t ordinalFlag = pe32Plus_ ? (uint64_t(1) << 63) : (uint64_t(1) << 31);
            Import import{library, "", 0};
            // The top bit marks an import by number: 0x80000011 in a 32-bit module is ordinal 17,
            // and its function name stays empty. Otherwise the entry is the address of a two-byte
            // hint followed by the name, hence the + 2.
            if (entry & ordinalFlag) {
                import.ordinal = unsigned(entry & 0xFFFF);
            } else if (!ReadText(uint32_t(entry & 0x7FFFFFFF) + 2, &import.function)) {
                return Fail("imported name of " + library + " unreadable");
            }
            imports_.push_back(import);
        }
    }
}

bool PeImage::ReadExports(uint32_t directoryRva)
{
    if (directoryRva == 0)
        return true;
    size_t directory = 0;
    if (!OffsetOf(directoryRva, &directory))
        return Fail("export directory outside the sections");
    // Only the name table is read, so functions exported by ordinal alone do not appear.
    uint32_t nameCount = 0, namesRva = 0;
    if (!Read(directory + 24, &nameCount) || !Read(directory + 32, &namesRva))
        return Fail("export directory cut off");
    size_t names = 0;
    // A module without names may have no table, so its address matters only when the count is
    // above zero.
    if (nameCount > 0 && !OffsetOf(namesRva, &names))
        return Fail("export name table outside the sections");
    for (uint32_t index = 0; index < nameCount; ++index) {
        uint32_t nameRva = 0;
        std::string name;
        if (!Read(names + size_t(index) * 4, &nameRva) || !ReadText(nameRva, &name))
            return Fail("exported name unreadable");
        exportNames_.push_back(name);
    }
    return true;
}

// Returns false both for a missing resource and for a damaged tree. On success dataRva is an image
// address again, which the caller must pass through OffsetOf.
bool PeImage::FindResource(uint32_t resourceRva, uint32_t type, uint32_t* dataRva, uint32_t* dataSize) const
{
    size_t base = 0;
    if (resourceRva == 0 || !OffsetOf(resourceRva, &base))
        return false;
    // Three levels: type, name, language. The type is looked up, then the first
    // name and its first language are taken.
    size_t directory = base;
    for (int level = 0; level < 3; ++level) {
        uint16_t named = 0, numbered = 0;
        if (!Read(directory + 12, &named) || !Read(directory + 14, &numbered))
            return false;
        bool found = false;
        uint32_t target = 0;
        // Named entries come before numbered ones in one array, so both counts are added. The loop
        // stops at the first match, leaving its target in place.
        for (unsigned index = 0; index < unsigned(named) + numbered && !found; ++index) {
            uint32_t id = 0;
            if (!Read(directory + 16 + index * 8, &id) || !Read(directory + 20 + index * 8, &target))
                return false;
            found = level > 0 || id == type;
        }
        if (!found)
            return false;
        if (level < 2) {
            if (!(target & kSubdirectoryFlag))
                return false;
            // Offsets inside the tree count from its root, not from the current directory:
            // 0x80000018 leads to base + 0x18.
            directory = base + (target & ~kSubdirectoryFlag);
        } else {
            if (target & kSubdirectoryFlag)
                return false;
            return Read(base + target, dataRva) && Read(base + target + 4, dataSize);
        }
    }
    return false;
}

// Reads 16-bit units up to a zero or to end, and sets after just past what was consumed. Units
// outside ASCII become '?'. The end must lie within the file, because the result of Read is not
// checked.
std::string PeImage::ReadWideText(size_t offset, size_t end, size_t* after) const
{
    std::string text;
    for (; offset + 2 <= end; offset += 2) {
        uint16_t unit = 0;
        Read(offset, &unit);
        if (unit == 0) {
            offset += 2;
            break;
        }
        text.push_back(unit < 0x80 ? static_cast<char>(unit) : '?');
    }
    *after = offset;
    return text;
}

// A version resource is a tree of blocks: length, value length, type, key, then
// the value and the children, each aligned to four bytes. Depth 0 is the root,
// 1 "StringFileInfo", 2 a language's table, 3 its texts.
void PeImage::ReadVersionBlock(size_t offset, size_t end, int depth)
{
    while (offset + 6 <= end) {
        uint16_t length = 0, valueLength = 0, type = 0;
        Read(offset, &length);
        Read(offset + 2, &valueLength);
        Read(offset + 4, &type);
        // The length covers the six header bytes, so a smaller one is damage; stopping here also
        // keeps a zero length from looping forever.
        if (length < 6 || offset + length > end)
            return;
        const size_t blockEnd = offset + length;
        size_t value = 0;
        const std::string key = ReadWideText(offset + 6, blockEnd, &value);
        value = (value + 3) & ~size_t(3);
        if (depth == 3) {
            size_t ignored = 0;
            // The first language's table wins; later tables add only keys not yet seen.
            if (!versionTexts_.count(key))
                versionTexts_[key] = ReadWideText(value, blockEnd, &ignored);
        } else if (depth == 0 || (depth == 1 && key == "StringFileInfo") || depth == 2) {
            // Text values count their length in 16-bit units, binary ones in bytes. For a root at
            // offset 0 with the key "VS_VERSION_INFO", the key ends at 38, the 52-byte value
            // starts at 40 and the children at 92.
            const size_t valueBytes = type == 1 ? size_t(valueLength) * 2 : valueLength;
            const size_t children = (value + valueBytes + 3) & ~size_t(3);
            ReadVersionBlock(children, blockEnd, depth + 1);
        }
        // The root has no siblings; whatever follows it is not part of the tree.
        if (depth == 0)
            return;
        offset = (blockEnd + 3) & ~size_t(3);
    }
}

void PeImage::ReadVersionTexts(uint32_t resourceRva)
{
    uint32_t dataRva = 0, dataSize = 0;
    size_t data = 0;
    if (!FindResource(resourceRva, kVersionResourceType, &dataRva, &dataSize) || !OffsetOf(dataRva, &data))
        return;
    // The end is cut to the file's size, which the unchecked reads below rely on.
    ReadVersionBlock(data, std::min(bytes_.size(), data + dataSize), 0);
}

bool PeImage::Load(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return Fail("cannot open " + path);
    bytes_.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());

    uint16_t dosMagic = 0;
    uint32_t peOffset = 0, signature = 0;
    // The tests run left to right, so peOffset is used only once it has been read. The constants
    // are "MZ" and "PE" with two zero bytes, as little-endian numbers.
    if (!Read(0, &dosMagic) || dosMagic != 0x5A4D || !Read(0x3C, &peOffset) || !Read(peOffset, &signature) ||
        signature != 0x00004550) {
        return Fail("not a PE module");
    }
    const size_t coff = size_t(peOffset) + 4;
    uint16_t sectionCount = 0, optionalSize = 0, magic = 0;
    uint32_t symbolPointer = 0, symbolCount = 0;
    if (!Read(coff + 2, &sectionCount) || !Read(coff + 8, &symbolPointer) || !Read(coff + 12, &symbolCount) ||
        !Read(coff + 16, &optionalSize) || !Read(coff + 20, &magic)) {
        return Fail("headers cut off");
    }
    if (magic != kPe32Magic && magic != kPe32PlusMagic)
        return Fail("unknown optional header");
    pe32Plus_ = magic == kPe32PlusMagic;
    symbolTable_ = symbolPointer != 0 || symbolCount != 0;

    const size_t optional = coff + 20;
    // The directory array starts later in PE32+, whose optional header has wider fields; its count
    // sits in the four bytes just before it.
    const size_t directories = optional + (pe32Plus_ ? 112 : 96);
    uint32_t directoryCount = 0;
    if (!Read(optional + (pe32Plus_ ? 108 : 92), &directoryCount))
        return Fail("headers cut off");
    auto directory = [&](unsigned index, uint32_t* rva, uint32_t* size) {
        *rva = *size = 0;
        // A directory beyond the declared count is absent, not damaged: it succeeds with zeros,
        // which the readers take as nothing to read.
        return index >= directoryCount ||
               (Read(directories + index * 8, rva) && Read(directories + index * 8 + 4, size));
    };

    // The section table follows the optional header at its declared size, and must be read before
    // any directory, because OffsetOf searches it.
    const size_t table = optional + optionalSize;
    for (unsigned index = 0; index < sectionCount; ++index) {
        const size_t header = table + index * 40;
        // A name of eight characters has no terminator in the file; the ninth byte supplies one.
        char name[9] = {};
        Section section{};
        if (header + 40 > bytes_.size())
            return Fail("section table cut off");
        std::memcpy(name, bytes_.data() + header, 8);
        Read(header + 8, &section.virtualSize);
        Read(header + 12, &section.virtualAddress);
        Read(header + 16, &section.rawSize);
        Read(header + 20, &section.rawOffset);
        sections_.push_back(name);
        sectionTable_.push_back(section);
    }

    uint32_t importRva = 0, importSize = 0, debugRva = 0, debugSize = 0, exportRva = 0, exportSize = 0;
    if (!directory(kImportDirectory, &importRva, &importSize) || !directory(kDebugDirectory, &debugRva, &debugSize) ||
        !directory(kExportDirectory, &exportRva, &exportSize))
        return Fail("data directories cut off");
    debugDirectory_ = debugRva != 0 && debugSize != 0;
    uint32_t resourceRva = 0, resourceSize = 0;
    // Version texts are optional: a missing or unreadable resource leaves them empty and does not
    // fail the load.
    if (directory(kResourceDirectory, &resourceRva, &resourceSize))
        ReadVersionTexts(resourceRva);
    // Exports are read only if the imports were, so the error kept is that of the first failure.
    return ReadImports(importRva) && ReadExports(exportRva);
}

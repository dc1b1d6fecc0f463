#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

// A Windows module read from disk, as much of it as the module checks need.
// Reads both PE32 (i686) and PE32+ (x86_64) images; no Windows headers, so it
// builds and runs natively.
class PeImage {
public:
    struct Import {
        std::string library;   // as the import table names it
        std::string function;  // empty for an import by ordinal
        unsigned ordinal;      // set for an import by ordinal
    };

    // Reads `path`; false with `Error()` set when the file is no valid module.
    bool Load(const std::string& path);
    const std::string& Error() const { return error_; }

    bool IsPe32Plus() const { return pe32Plus_; }
    const std::vector<Import>& Imports() const { return imports_; }
    // The names the module exports, as its export table spells them (a
    // decorated __stdcall name keeps its "@8"); exports by ordinal alone are not listed.
    const std::vector<std::string>& ExportNames() const { return exportNames_; }
    // Section names, e.g. ".text"; a linker's debug sections start with ".debug"
    // or carry a long name through the symbol table ("/4").
    const std::vector<std::string>& SectionNames() const { return sections_; }
    // Whether the COFF header still points at a symbol table.
    bool HasSymbolTable() const { return symbolTable_; }
    // Whether the debug data directory names any debug information.
    bool HasDebugDirectory() const { return debugDirectory_; }
    // The texts of the version resource ("ProductName", "FileVersion", ...), the
    // first language's; empty without a version resource.
    const std::map<std::string, std::string>& VersionTexts() const { return versionTexts_; }

private:
    struct Section {
        uint32_t virtualAddress;
        uint32_t virtualSize;
        uint32_t rawOffset;
        uint32_t rawSize;
    };

    bool Fail(const std::string& error);
    // The file offset of a relative virtual address; false outside every section.
    bool OffsetOf(uint32_t rva, size_t* offset) const;
    bool ReadText(uint32_t rva, std::string* text) const;
    bool ReadImports(uint32_t directoryRva);
    bool ReadExports(uint32_t directoryRva);
    // The first data entry of a resource type; false when there is none.
    bool FindResource(uint32_t resourceRva, uint32_t type, uint32_t* dataRva, uint32_t* dataSize) const;
    void ReadVersionTexts(uint32_t resourceRva);
    // One block of a version resource and its children, from `offset` up to `end`.
    void ReadVersionBlock(size_t offset, size_t end, int depth);
    std::string ReadWideText(size_t offset, size_t end, size_t* after) const;
    template <typename T>
    bool Read(size_t offset, T* value) const;

    std::vector<uint8_t> bytes_;
    std::vector<Section> sectionTable_;
    std::vector<std::string> sections_;
    std::vector<Import> imports_;
    std::vector<std::string> exportNames_;
    std::map<std::string, std::string> versionTexts_;
    std::string error_;
    bool pe32Plus_ = false;
    bool symbolTable_ = false;
    bool debugDirectory_ = false;
};

#pragma once
// Checks the language packs of lang/ against what the programs ask for: every
// "IDS_" key a program looks up is in every pack, no pack holds a key nobody
// asks for, each text takes the same arguments as the string resource it
// replaces, its escapes are ones the programs expand, it is Windows-1252 text,
// and it fits the buffer it is read into. Plain C++ without windows.h.
#include <string>
#include <vector>

class TextChecker {
public:
    // root: the source tree (lang/, console/, news/, replacer/, reporting/).
    explicit TextChecker(std::string root);

    // Runs every check; each finding is one line "file: key: what is wrong".
    std::vector<std::string> Run();

private:
    struct Lookup {
        std::string key;
        std::string resourceText;  // the string resource's text; empty when none was found
        std::string askedBy;       // the source file that asks for it
    };
    struct PackFile {
        const char* name;                  // file name inside a pack
        std::vector<const char*> sources;  // program folders whose lookups read it
    };

    std::vector<Lookup> LookupsOf(const PackFile& file);
    void CheckTextFile(const std::string& language, const PackFile& file);
    void CheckHelpFile(const std::string& language);
    void CheckNewsFile(const std::string& language);
    void CheckBytes(const std::string& path);
    void Report(const std::string& path, const std::string& key, const std::string& problem);

    std::string root_;
    std::vector<std::string> findings_;
};

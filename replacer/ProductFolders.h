#pragma once
#include <string>
#include <vector>

// The folders where the programs fernix stops and starts must lie: its program
// folder and the product folders of live.ini (with or without their trailing
// backslash, in long or short form). A path is compared in its canonical long
// form, by whole names.
class ProductFolders {
public:
    ProductFolders() = default;
    explicit ProductFolders(const std::vector<std::string>& folders) : folders_(folders) {}

    // Whether path lies inside one of the folders.
    bool Contain(const std::string& path) const;
    // The same, handing back the canonical form that was checked: what is
    // started, stopped or moved is that form, never the text that was given.
    bool Contain(const std::string& path, std::string* checked) const;
    // Whether path names an existing file now (not a folder).
    static bool IsFile(const std::string& path);

private:
    std::vector<std::string> folders_;
};

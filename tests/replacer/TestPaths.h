#pragma once
#include <string>
#include <vector>

// Names and path texts the replacer's end-to-end tests share.
class TestPaths {
public:
    // An executable name of this test run, so leftovers of other runs never match.
    static std::string Unique(const std::string& stem);
    static std::string Lower(std::string text);
    static std::string SystemDirectory();
    static std::string WindowsDirectory();
    // The platform's delayed renames hold the source followed by the target.
    static bool HasRenamePair(const std::vector<std::string>& operations, const std::string& source,
                              const std::string& target);
};

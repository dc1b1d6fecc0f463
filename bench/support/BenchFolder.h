#pragma once
#include <string>

// A work folder of one benchmark below the temporary folder of the Wine prefix,
// kept between runs so that large fixtures are made once.
class BenchFolder {
public:
    explicit BenchFolder(const char* name);
    bool Ready() const { return !path_.empty(); }
    // The folder, ending with a backslash.
    const std::string& Path() const { return path_; }
    std::string File(const std::string& name) const { return path_ + name; }

private:
    std::string path_;
};

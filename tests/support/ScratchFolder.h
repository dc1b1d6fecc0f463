#pragma once
#include <string>
#include <vector>

// A fresh folder for one test, removed with everything in it at the end.
class ScratchFolder {
public:
    explicit ScratchFolder(const std::string& name);
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    // The folder's path with a trailing backslash.
    const std::string& Path() const { return path_; }
    std::string File(const std::string& name) const { return path_ + name; }
    // Copies a file of the build's program folder (next to the test) into it.
    bool CopyFromBuild(const std::string& name, const std::string& targetName = "") const;
    bool Write(const std::string& name, const std::string& bytes) const;
    std::string Read(const std::string& name) const;
    // The file's non-empty lines, without their line ends (a log of a stand-in).
    std::vector<std::string> ReadLines(const std::string& name) const;

    static std::string BuildFolder();
    static void RemoveTree(const std::string& path);

private:
    std::string path_;
};

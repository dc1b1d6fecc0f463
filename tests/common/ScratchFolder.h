#pragma once
// A fresh folder for the files of one test, removed with everything in it
// when the object goes out of scope, and small whole-file helpers.
#include <string>
#include <vector>

class ScratchFolder {
public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::string& Path() const { return path_; }
    // Full path of a file in the folder.
    std::string File(const std::string& name) const;
    // Names of the files in the folder, sorted.
    std::vector<std::string> Names() const;
    // Removes the folder and its files now (a folder that vanished under a program).
    void RemoveNow();

    static void WriteBytes(const std::string& path, const std::string& bytes);
    static std::string ReadBytes(const std::string& path);
    static bool Exists(const std::string& path);
    static void SetReadOnly(const std::string& path, bool readOnly);

private:
    std::string path_;
};

#pragma once
#include <string>
#include <vector>

// A fresh folder for the files of one test, removed with everything in it when
// the object goes out of scope, and small whole-file helpers. Plain C++ with a
// Windows and a POSIX form, so the native sanitizer build uses it too.
class ScratchFolder {
public:
    explicit ScratchFolder(const std::string& name = "unit");
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    // The folder's path with its trailing separator.
    const std::string& Path() const { return path_; }
    std::string File(const std::string& name) const { return path_ + name; }
    // Names of the entries in the folder, sorted.
    std::vector<std::string> Names() const;
    // Removes the folder and everything in it now (a folder that vanished under a program).
    void RemoveNow();

    bool Write(const std::string& name, const std::string& bytes) const;
    // The file's bytes; empty when it is missing.
    std::string Read(const std::string& name) const;
    // The file's non-empty lines, without their line ends (a log of a stand-in).
    std::vector<std::string> ReadLines(const std::string& name) const;

    // Whole files by full path. ReadBytes answers "<missing>" for a missing file.
    static void WriteBytes(const std::string& path, const std::string& bytes);
    static std::string ReadBytes(const std::string& path);
    static bool Exists(const std::string& path);
    static void SetReadOnly(const std::string& path, bool readOnly);
    static void RemoveTree(const std::string& path);

#ifdef _WIN32
    // The folder of the test program, where the build puts every program.
    static std::string BuildFolder();
    // Copies a file of the build's program folder (next to the test) into it.
    bool CopyFromBuild(const std::string& name, const std::string& targetName = "") const;
#endif

private:
    std::string path_;
};

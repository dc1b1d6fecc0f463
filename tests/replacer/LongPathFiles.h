#pragma once
#include <string>

// Files and folders whose paths are longer than the ANSI functions accept,
// reached through the wide functions with the "\\?\" prefix.
class LongPathFiles {
public:
    static bool CreateFolder(const std::string& path);
    static bool Write(const std::string& path, const std::string& bytes);
    static bool Exists(const std::string& path);
    static void RemoveTree(const std::string& path);
};

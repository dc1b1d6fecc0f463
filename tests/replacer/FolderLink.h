#pragma once
#include <string>

// A folder link made on the file system below Wine, which reports such links
// as reparse points (Wine itself makes none). Removed, link alone, at the end.
class FolderLink {
public:
    // Makes the link at linkPath lead to target (a Windows path, or a text
    // taken as it is, such as ".."); Made() tells whether it could.
    FolderLink(const std::string& linkPath, const std::string& target, bool targetIsWindowsPath = true);
    ~FolderLink();
    FolderLink(const FolderLink&) = delete;
    FolderLink& operator=(const FolderLink&) = delete;

    // Whether the link exists and shows as a folder that is a reparse point.
    bool Made() const;
    // The unix path of a Windows path; empty outside Wine.
    static std::string UnixPath(const std::string& windowsPath);

private:
    static void RunUnix(const std::string& program, const std::string& arguments);

    std::string link_;
    std::string unixLink_;
};

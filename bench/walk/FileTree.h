#pragma once
#include <string>

// A program-folder-like tree of many small files and no pending files: top
// folders, each with subfolders that hold the files. Made once and kept.
class FileTree {
public:
    FileTree(const std::string& root, int topFolders, int subfolders, int filesPerFolder);
    // Makes the tree unless a complete one is there.
    bool Ensure() const;
    int Files() const { return topFolders_ * subfolders_ * filesPerFolder_; }
    int Folders() const { return 1 + topFolders_ + topFolders_ * subfolders_; }
    // The root without a trailing backslash.
    const std::string& Root() const { return root_; }

private:
    std::string root_;
    int topFolders_;
    int subfolders_;
    int filesPerFolder_;
};

#pragma once
#include <string>
#include <vector>

class ProfileFile;

// Swaps pending files into place. The updater leaves the new version of a file X
// beside it as "X.zelpnd"; this walks the system directory and the product
// folders of live.ini and turns each pending file into its target, or schedules
// that for the next start of Windows when the target is locked.
//
// On Windows NT the walk cannot be led outside: each folder is entered by a
// handle that does not follow links and keeps it from being renamed while it
// is walked, and a folder whose identity changed between entering and listing
// is left. In the system folder's tree, where users may write, only pending
// files and targets that an administrator owns are taken. A product folder
// that is missing or that ordinary users may write to is not walked at all.
class PendingFileReplacer {
public:
    // A damaged "Products" count must not keep the replacer reading keys for hours.
    static const int kMaxProducts = 1000;

    // What the walk makes of one entry of a folder listing.
    enum class EntryUse {
        Ignore,       // another file, ".", "..", or a folder whose name starts with a dot
        Pending,      // a pending file
        Descend,      // a subfolder, walked after the folder's pending files
        LinkedFolder, // a junction, symbolic link or mount point: never walked
        LinkedPending // a pending name that is a link: never moved
    };
    static EntryUse UseOf(unsigned long attributes, const char* name);

    explicit PendingFileReplacer(bool windowsNt);

    // The system directory first, then "PathToProd0" .. "PathToProd<Products-1>"
    // of section "Settings"; settings may be null (no live.ini).
    void BuildDirectoryList(const ProfileFile* settings);
    // Searches every listed tree; non-zero when a file was scheduled for restart.
    int ReplaceAllPending();
    // Replaces the pending files of one folder tree (folder without trailing
    // backslash); non-zero when a file was scheduled for restart.
    int ReplacePendingFiles(const char* folder);

    const std::vector<std::string>& Directories() const { return directories_; }
    int DirectoryCount() const { return static_cast<int>(directories_.size()); }
    // The listed product folders that deserve trust (existing, and on NT not
    // writable by ordinary users), judged when the list was built.
    std::vector<std::string> ProductFolders() const;
    // Whether the product folder at index i of Directories() was trusted.
    bool Trusted(int index) const;

private:
    int Walk(const char* folder, bool systemTree);
    int ReplaceOnePending(const char* source, bool systemTree);
    bool OwnedByAdministrator(const char* pending, const char* target) const;
    bool IsSystemDirectory(const char* folder) const;

    bool windowsNt_;
    std::vector<std::string> directories_;
    // One flag per entry of directories_; the system directory is always walked.
    std::vector<bool> trusted_;
    std::string systemDirectory_;
};

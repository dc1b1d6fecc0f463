#pragma once
#include <string>
#include <vector>

class ProfileFile;

// Swaps pending files into place. The updater leaves the new version of a file X
// beside it as "X.zelpnd"; this walks the system directory and the product
// folders of live.ini and turns each pending file into its target, or schedules
// that for the next start of Windows when the target is locked.
class PendingFileReplacer {
public:
    // A damaged "Products" count must not keep the replacer reading keys for hours.
    static const int kMaxProducts = 1000;

    // What the walk makes of one entry of a folder listing.
    enum class EntryUse {
        Ignore,       // another file, ".", "..", or a folder whose name starts with a dot
        Pending,      // a pending file
        Descend,      // a subfolder, walked after the folder's pending files
        LinkedFolder  // a junction, symbolic link or mount point: never walked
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
    // The listed folders without the system directory.
    std::vector<std::string> ProductFolders() const;

private:
    int ReplaceOnePending(const char* source);

    bool windowsNt_;
    std::vector<std::string> directories_;
};

#pragma once
// Replaces the whole contents of a file so that a failure at any step leaves
// the old file as it was: the bytes go to a new file in the same folder, are
// flushed to the disk, and only then take the old file's place. Every file
// call goes through FileCalls::Current(). Plain C++ without windows.h.
#include <cstddef>
#include <string>

class FileReplace {
public:
    // True when the file holds the new bytes. False, with the old file
    // unchanged and no new file of this save left behind, when the folder is
    // missing, the file is read-only or not a plain file, or a step fails.
    // A missing file in an existing folder is created. The file keeps its
    // rights, its short name and its hidden, system and archive marks where
    // the system can replace a file keeping them (ReplaceFileA), its marks and
    // POSIX permissions elsewhere. Where the folder refuses new files but the
    // file may be written, the bytes are written into the file itself.
    // Files of this naming that an earlier, cut-off save left in the folder
    // are removed first.
    static bool WriteWhole(const char* path, const char* data, size_t size);

    // Finishes what a save that was cut off between its two renames left:
    // when path is missing and the old file lies under a set-aside name of
    // this naming, it takes its name again. True when path is there afterwards.
    // A reader of a file that may have been saved on Windows 9x calls this first.
    static bool FinishInterrupted(const char* path);

    // The names a save of path uses beside it: the new bytes and the old file
    // set aside. "<file>.<process><count>.hxnew" and ".hxold".
    static bool IsOwnScratchName(const std::string& fileName, const std::string& name);
};

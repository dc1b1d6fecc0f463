#pragma once
// The file-system calls through which files are replaced: the settings save
// and the swap of pending files. Each call answers what the platform said, in
// the few kinds that the callers tell apart. The programs always use the
// system's calls (SystemFileCalls); a test may install calls of its own that
// fail or stop at a chosen call. Plain C++ without windows.h.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class FileCalls {
public:
    enum class Error {
        None,
        NotFound,          // the file or a folder of its path is missing
        AccessDenied,      // the file or folder may not be changed this way
        SharingViolation,  // another program holds the file open
        DiskFull,
        Exists,            // a file that must be new is already there
        NotImplemented,    // the system lacks the call (Windows 9x, NT 4.0, POSIX)
        Incomplete,        // a replace stopped half way: the old file lies under the
                           // set-aside name and the new one under its own name
        Other
    };

    // What a save has to know of the file it replaces.
    struct Facts {
        bool exists = false;
        bool regular = false;   // a plain file, not a folder or device
        bool readOnly = false;
        unsigned long marks = 0;  // Windows attributes, or the POSIX mode bits
    };

    // A file opened by CreateNew or OpenExisting; kNoHandle when none was.
    using Handle = std::intptr_t;
    static constexpr Handle kNoHandle = -1;

    virtual ~FileCalls() = default;

    virtual Error GetFacts(const char* path, Facts* facts) = 0;
    // The whole contents of a file.
    virtual Error ReadAll(const char* path, std::string* bytes) = 0;
    // Names (without folder) of the entries of folder that begin with prefix;
    // folder is empty for the current folder or ends with a separator.
    virtual Error ListNames(const std::string& folder, const std::string& prefix,
                            std::vector<std::string>* names) = 0;
    // A new file for writing that no other program may open meanwhile; Exists
    // when the name is taken.
    virtual Error CreateNew(const char* path, Handle* file) = 0;
    // An existing file for writing in place; nothing is cut.
    virtual Error OpenExisting(const char* path, Handle* file) = 0;
    virtual Error Write(Handle file, const char* data, size_t size) = 0;
    // Cuts the file at size bytes.
    virtual Error Truncate(Handle file, size_t size) = 0;
    // Sends what was written to the disk.
    virtual Error Flush(Handle file) = 0;
    virtual Error Close(Handle file) = 0;
    // Gives a new file the marks of the file it will replace (facts.exists), or
    // those of a new file of its own.
    virtual Error SetMarks(const char* path, const Facts& like) = 0;
    // Puts newFile in the place of path keeping path's rights, attributes and
    // short name; the old file goes to backup. NotImplemented where the system
    // cannot (no ReplaceFileA, or a file system without it).
    virtual Error Replace(const char* newFile, const char* path, const char* backup) = 0;
    // Renames, replacing an existing target in one step, written through.
    virtual Error MoveReplacing(const char* from, const char* to) = 0;
    // Leaves the same move to the next start of Windows (NT family).
    virtual Error MoveAtRestart(const char* from, const char* to) = 0;
    // Renames; fails when the target exists.
    virtual Error Move(const char* from, const char* to) = 0;
    virtual Error Delete(const char* path) = 0;
    // Makes the name changes in a folder last: until then a power cut may undo
    // them (MoveReplacing's own excepted on Windows, where it is written through).
    virtual Error FlushFolder(const std::string& folder) = 0;

    // The calls in use: the system's, unless a test installed others.
    static FileCalls& Current();
    // Installs calls for the whole process (nullptr: the system's again) and
    // answers the ones that were in use. For tests only; the programs never call it.
    static FileCalls* Install(FileCalls* calls);
};

#pragma once
// INI settings file held in memory as its list of lines. Plain C++ without
// windows.h, so it also builds natively for sanitizer runs.
#include <cstddef>
#include <memory>

class ProfileFile {
public:
    // Loads the file; nullptr when it cannot be read.
    static ProfileFile* Load(const char* path);
    static void Release(ProfileFile* profile);
    // 0 written; -1 no profile, no lines, or any step of the write failed
    // (the file on disk is then left as it was).
    static int Save(ProfileFile* profile);
    // 1 found; -1 no profile, a null section or no such section; -2 no such
    // key, a null key, buffer or format, malformed reference or a reference cycle. For string formats at most
    // outputSize - 1 characters are copied and the copy is always terminated.
    // Other formats must be one scanf conversion whose result fits in
    // outputSize ("%d", "%x", "%f", "%3c", ...), else -2 and nothing is written;
    // a value that does not convert answers 1 and leaves the buffer as it was.
    static int GetValue(const ProfileFile* profile, const char* section, const char* key,
                        void* output, size_t outputSize, const char* format,
                        bool followReferences = true);
    // 1 stored in memory; -1 no profile or header not allocated; -2 malformed
    // reference, reference cycle, or the key line could not be stored: longer
    // than 1023 characters, a line end in the value, a key or new section name
    // that the line would not be found under again (blanks or "=" in a key, a
    // leading ";" or "[", a "]" in a section name, line ends), or a format that
    // does not take exactly the one value its last letter names. A null
    // section answers -1, a null key, value or format -2.
    static int SetValue(ProfileFile* profile, const char* section, const char* key,
                        const void* value, const char* format, bool followReferences = true);

    struct Releaser {
        void operator()(ProfileFile* profile) const { Release(profile); }
    };

private:
    ProfileFile();
    ~ProfileFile();
    ProfileFile(const ProfileFile&) = delete;
    ProfileFile& operator=(const ProfileFile&) = delete;
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// Owner of a loaded profile: releases it when it goes out of scope.
using ProfilePtr = std::unique_ptr<ProfileFile, ProfileFile::Releaser>;

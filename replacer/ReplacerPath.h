#pragma once
#include <cstddef>
#include <string>

// The replacer's rules on path texts, without any file access. Paths live in
// buffers of kMaxPath characters; a path that does not fit is refused, never
// cut into a different name.
class ReplacerPath {
public:
    static const size_t kMaxPath = 260;

    // Writes "<folder>\<name>" into out; false (out left empty) when it does not fit.
    static bool Join(const char* folder, const char* name, char* out, size_t outSize);
    // The target of a pending file is its full path cut at its last dot. False when
    // that dot is not in the file name, or when nothing but dots and blanks of the
    // name would be left (".zelpnd", "..zelpnd", "...zelpnd").
    static bool TargetOfPending(const char* pending, char* target, size_t targetSize);
    // Lower-cases the letters A to Z in place, as _strlwr does in the C locale.
    static void ToLower(char* text);
    // Programs that are waited for but never started again (the test ignores case).
    static bool IsNeverRestarted(const char* path);
    // The folder without trailing backslashes ("C:\prod\" gives "C:\prod").
    static std::string TrimTrailingBackslashes(const std::string& folder);
};

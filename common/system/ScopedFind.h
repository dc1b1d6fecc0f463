#pragma once
#include <windows.h>

// Owns a file search started with FindFirstFileA and closes it.
class ScopedFind {
public:
    explicit ScopedFind(HANDLE find) : find_(find) {}
    ~ScopedFind()
    {
        if (IsValid())
            FindClose(find_);
    }
    ScopedFind(const ScopedFind&) = delete;
    ScopedFind& operator=(const ScopedFind&) = delete;

    bool IsValid() const { return find_ != INVALID_HANDLE_VALUE && find_ != nullptr; }
    HANDLE Get() const { return find_; }

private:
    HANDLE find_;
};

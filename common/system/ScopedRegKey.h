#pragma once
#include <windows.h>

// Owns an open registry key and closes it.
class ScopedRegKey {
public:
    ScopedRegKey() = default;
    ~ScopedRegKey() { Close(); }
    ScopedRegKey(const ScopedRegKey&) = delete;
    ScopedRegKey& operator=(const ScopedRegKey&) = delete;

    // Receives the key from RegOpenKeyExA and the like.
    HKEY* Receive()
    {
        Close();
        return &key_;
    }
    HKEY Get() const { return key_; }
    void Close()
    {
        if (key_ != nullptr)
            RegCloseKey(key_);
        key_ = nullptr;
    }

private:
    HKEY key_ = nullptr;
};

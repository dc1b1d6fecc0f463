/*
 * Keeps one handle at a time and closes it on replacement or destruction; copying is deleted
 * because two owners would close it twice.
 */
#pragma once
#include <windows.h>

// Owns a kernel handle (process, thread, event, file) and closes it.
class ScopedHandle {
public:
    ScopedHandle() = default;
    explicit ScopedHandle(HANDLE handle) : handle_(handle) {}
    ~ScopedHandle() { Reset(); }
    ScopedHandle(const ScopedHandle&) = delete;
    ScopedHandle& operator=(const ScopedHandle&) = delete;

    // Both values count as empty: CreateFile fails with INVALID_HANDLE_VALUE, CreateEvent with
    // null.
    bool IsValid() const { return handle_ != nullptr && handle_ != INVALID_HANDLE_VALUE; }
    HANDLE Get() const { return handle_; }
    void Reset(HANDLE handle = nullptr)
    {
        if (IsValid())
            CloseHandle(handle_);
        handle_ = handle;
    }

private:
    HANDLE handle_ = nullptr;
};

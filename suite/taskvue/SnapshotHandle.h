/*
 * Ties a handle's lifetime to a scope, closing it in the destructor.
 */
#pragma once
#include <windows.h>

// Owns a tool-help snapshot handle and closes it.
class SnapshotHandle {
public:
    explicit SnapshotHandle(HANDLE handle) : handle_(handle) {}
    ~SnapshotHandle()
    {
        if (IsValid())
            CloseHandle(handle_);
    }
    // A copy would close the same handle twice.
    SnapshotHandle(const SnapshotHandle&) = delete;
    SnapshotHandle& operator=(const SnapshotHandle&) = delete;

    // Creating a snapshot fails with INVALID_HANDLE_VALUE, not null.
    bool IsValid() const { return handle_ != nullptr && handle_ != INVALID_HANDLE_VALUE; }
    HANDLE Get() const { return handle_; }

private:
    HANDLE handle_;
};

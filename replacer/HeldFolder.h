#pragma once
#include <windows.h>
#include "ScopedHandle.h"

// A folder entered by a handle on Windows NT: opened without following a link,
// and shared for reading and writing but not for deleting, so that while it is
// held the folder can be neither renamed nor replaced. Its identity (volume
// serial and file index) tells whether a path still names the same folder.
class HeldFolder {
public:
    struct Identity {
        DWORD volume = 0;
        DWORD indexHigh = 0;
        DWORD indexLow = 0;
        bool operator==(const Identity& other) const
        {
            return volume == other.volume && indexHigh == other.indexHigh && indexLow == other.indexLow;
        }
        bool operator!=(const Identity& other) const { return !(*this == other); }
    };

    // Opens the folder and reads its identity; false when it cannot be held,
    // is no folder, or is a link.
    bool Open(const char* path);
    const Identity& Id() const { return id_; }

    // Reads the identity of what path names now, without following a link and
    // without holding it; false when it cannot, or when path names a link.
    static bool IdentityOf(const char* path, Identity* id);
    // Whether the path's entry itself is a link (a reparse point).
    static bool IsLink(const char* path);

private:
    static HANDLE OpenNoFollow(const char* path);
    static bool ReadIdentity(HANDLE folder, Identity* id);

    ScopedHandle handle_;
    Identity id_;
};

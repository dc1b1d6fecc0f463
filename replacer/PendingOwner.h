#pragma once
#include <string>

// Which pending files of the system folder's tree fernix takes. Several of its
// subfolders are writable by every user, so a pending file there, and the file
// it would replace, are taken only when an administrator owns them: the
// Administrators group, SYSTEM, or the system's installer account. Window-free;
// the Windows part reads the owners.
class PendingOwner {
public:
    enum class Decision { Take, NotAdministrator, OwnerUnknown };

    static bool IsAdministrator(const std::string& ownerSid);
    // One file's owner. Windows 9x has no owners: there every file is taken, as
    // before (any user may write the whole system folder there anyway).
    static Decision Decide(bool windowsNt, bool ownerKnown, const std::string& ownerSid);
};

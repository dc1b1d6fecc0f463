/*
 * Judges a file by its owner's SID text: Decide settles Windows 9x and unknown owners first, then
 * IsAdministrator looks for an exact match in a fixed list.
 */
#include "PendingOwner.h"

bool PendingOwner::IsAdministrator(const std::string& ownerSid)
{
    static const char* const kAdministrators[] = {
        "S-1-5-32-544",  // Administrators
        "S-1-5-18",      // SYSTEM
        "S-1-5-80-956008885-3418522649-1831038044-1853292631-2271478464",  // the installer service
    };
    for (const char* administrator : kAdministrators) {
        if (ownerSid == administrator)
            return true;
    }
    return false;
}

PendingOwner::Decision PendingOwner::Decide(bool windowsNt, bool ownerKnown, const std::string& ownerSid)
{
    if (!windowsNt)
        return Decision::Take;
    // An empty SID counts as unknown even when ownerKnown is true.
    if (!ownerKnown || ownerSid.empty())
        return Decision::OwnerUnknown;
    return IsAdministrator(ownerSid) ? Decision::Take : Decision::NotAdministrator;
}

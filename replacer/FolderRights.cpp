/*
 * Decides from the raw bytes of an access list whether ordinary users may change a folder.
 * ParseAcl turns the bytes into entries, checking each length before it reads; Judge goes through
 * the collected facts and stops at the first reason to refuse. Describe puts the verdict into
 * words. Nothing here calls Windows, so the rules work on any bytes or facts handed in.
 */
#include "FolderRights.h"
#include <cstdio>
#include "SidText.h"

namespace {

// Values of the access-list format.
const unsigned char kAllowType = 0;
const unsigned char kDenyType = 1;
const unsigned char kAllowCallbackType = 9;
// An entry with this flag is only passed on to children and does not apply to the folder itself.
const unsigned char kInheritOnly = 0x08;
const size_t kAclHeader = 8;
const size_t kAceHeader = 4;

// The format is little-endian: the bytes 0x34 0x12 give 0x1234.
unsigned Word(const unsigned char* bytes) { return bytes[0] | (bytes[1] << 8); }

unsigned long Dword(const unsigned char* bytes)
{
    // The top byte is widened before the shift, because 0x80 or more shifted by 24 does not fit a
    // signed int.
    return bytes[0] | (bytes[1] << 8) | (bytes[2] << 16) | (static_cast<unsigned long>(bytes[3]) << 24);
}

}  // namespace

// FILE_WRITE_DATA (add a file), FILE_APPEND_DATA (add a folder), FILE_DELETE_CHILD,
// WRITE_DAC, WRITE_OWNER, GENERIC_ALL, GENERIC_WRITE.
const unsigned long FolderRights::kWriteMask = 0x2ul | 0x4ul | 0x40ul | 0x40000ul | 0x80000ul | 0x10000000ul |
                                               0x40000000ul;

bool FolderRights::ParseAcl(const unsigned char* acl, size_t size, std::vector<Entry>* entries)
{
    entries->clear();
    if (acl == nullptr || size < kAclHeader)
        return false;
    const size_t aclSize = Word(acl + 2);
    const unsigned count = Word(acl + 4);
    // The list's own size may be smaller than the bytes available but never larger; from here on
    // aclSize is the limit.
    if (aclSize < kAclHeader || aclSize > size)
        return false;
    size_t offset = kAclHeader;
    for (unsigned i = 0; i < count; ++i) {
        if (offset + kAceHeader > aclSize)
            return false;
        const unsigned char* ace = acl + offset;
        const size_t aceSize = Word(ace + 2);
        // An entry size below the header's, such as 0, would leave the offset standing or misplace
        // the next entry.
        if (aceSize < kAceHeader || offset + aceSize > aclSize)
            return false;
        Entry entry;
        entry.flags = ace[1];
        // Entries of other types stay Other with no identifier. They are still added to the list,
        // and Judge passes over them.
        if (ace[0] == kAllowType || ace[0] == kAllowCallbackType || ace[0] == kDenyType) {
            // Header, mask, then the identifier.
            if (aceSize < kAceHeader + 4)
                return false;
            entry.kind = ace[0] == kDenyType ? Entry::Deny : Entry::Allow;
            entry.mask = Dword(ace + kAceHeader);
            // The mask takes bytes 4 to 7 and the identifier starts at 8: an entry of 24 bytes
            // leaves 16 for it, the length of S-1-5-32-545.
            entry.sid = SidText::FromBytes(ace + kAceHeader + 4, aceSize - kAceHeader - 4);
        }
        entries->push_back(entry);
        offset += aceSize;
    }
    return true;
}

bool FolderRights::IsOrdinaryUsers(const std::string& sid)
{
    // Everyone, Users, Authenticated Users, INTERACTIVE, Guests.
    static const char* const kOrdinary[] = {"S-1-1-0", "S-1-5-32-545", "S-1-5-11", "S-1-5-4", "S-1-5-32-546"};
    for (const char* ordinary : kOrdinary) {
        if (sid == ordinary)
            return true;
    }
    return false;
}

// The order matters: existence comes first, then the system family, since the rights mean nothing
// on Windows 9x, and unread rights must be caught before an empty entry list could pass as
// harmless.
FolderRights::Verdict FolderRights::Judge(const Facts& facts, std::string* why)
{
    if (why != nullptr)
        why->clear();
    if (!facts.exists)
        return Verdict::Missing;
    // Windows 9x has no rights on files: every folder is as safe as the machine.
    if (!facts.windowsNt)
        return Verdict::Trusted;
    if (!facts.rightsRead)
        return Verdict::RightsUnknown;
    if (facts.nullDacl)
        return Verdict::EveryoneMayChange;
    // Denying entries are not credited: a grant to ordinary users is enough to
    // refuse, whatever order the entries are in.
    for (const Entry& entry : facts.entries) {
        if (entry.kind != Entry::Allow || (entry.flags & kInheritOnly) != 0)
            continue;
        // One write bit is enough. Read and execute, 0x1200a9, shares no bit with kWriteMask;
        // modify, 0x1301bf, leaves 0x6 and is refused when the entry belongs to ordinary users.
        if ((entry.mask & kWriteMask) != 0 && IsOrdinaryUsers(entry.sid)) {
            if (why != nullptr) {
                char mask[16];
                // The mask is a 32-bit value, so at most "0x", eight digits and the terminator are
                // needed, 11 of the 16 characters.
                std::snprintf(mask, sizeof(mask), "0x%lx", entry.mask);
                *why = entry.sid + " " + mask;
            }
            return Verdict::UsersMayWrite;
        }
    }
    return Verdict::Trusted;
}

const char* FolderRights::Describe(Verdict verdict)
{
    switch (verdict) {
    case Verdict::Trusted:
        return "trusted";
    case Verdict::Missing:
        return "missing";
    case Verdict::RightsUnknown:
        return "its rights cannot be read";
    case Verdict::EveryoneMayChange:
        return "it has no access list, everyone may change it";
    case Verdict::UsersMayWrite:
    // An unexpected value gets the wording of a refusal, never that of Trusted.
    default:
        return "ordinary users may write to it";
    }
}

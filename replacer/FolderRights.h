#pragma once
#include <cstddef>
#include <string>
#include <vector>

// Whether a product folder deserves trust: fernix starts, stops and replaces
// programs in it with administrator rights, so a folder that ordinary users may
// write to (or that is missing, and may be made by anyone) is not trusted.
// Window-free: the Windows part reads the folder's access list and hands over
// its bytes.
class FolderRights {
public:
    // One entry of an access list.
    struct Entry {
        enum Kind { Allow, Deny, Other };
        Kind kind = Other;
        unsigned char flags = 0;  // inheritance flags of the entry
        unsigned long mask = 0;
        std::string sid;  // text form, empty when unreadable
    };

    // What the system says of the folder.
    struct Facts {
        bool exists = false;
        bool windowsNt = true;
        bool rightsRead = false;   // NT: the descriptor could be read
        bool nullDacl = false;     // no access list at all: everyone may do anything
        std::vector<Entry> entries;
    };

    enum class Verdict { Trusted, Missing, RightsUnknown, EveryoneMayChange, UsersMayWrite };

    // Rights that let a user put a file of theirs in the folder, or give themselves that right.
    static const unsigned long kWriteMask;

    // Reads an access list (ACL header and its entries) within size bytes;
    // false when the bytes are no well-formed list.
    static bool ParseAcl(const unsigned char* acl, size_t size, std::vector<Entry>* entries);
    // Whether sid names every user or a group that ordinary users belong to.
    static bool IsOrdinaryUsers(const std::string& sid);
    // The verdict; for UsersMayWrite, *why names the entry ("S-1-5-32-545 0x2").
    static Verdict Judge(const Facts& facts, std::string* why);
    // The verdict in words for the trace.
    static const char* Describe(Verdict verdict);
};

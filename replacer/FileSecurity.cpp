/*
 * Reads the owner of a file and the access list of a folder from Windows and turns them into text
 * and plain facts. Both public methods fetch a security descriptor through Descriptor, which uses
 * advapi32 functions looked up once and shared. The pointers Windows returns lie inside that
 * buffer, so BytesFrom limits how far SidText and FolderRights may read. The verdict on the facts
 * is left to FolderRights::Judge.
 */
#include "FileSecurity.h"
#include <windows.h>
#include <vector>
#include "SidText.h"

namespace {

// The signatures and the WINAPI calling convention must match the exported functions exactly,
// since GetProcAddress checks neither.
typedef BOOL(WINAPI* GetFileSecurityFunction)(LPCSTR, SECURITY_INFORMATION, PSECURITY_DESCRIPTOR, DWORD, LPDWORD);
typedef BOOL(WINAPI* GetOwnerFunction)(PSECURITY_DESCRIPTOR, PSID*, LPBOOL);
typedef BOOL(WINAPI* GetDaclFunction)(PSECURITY_DESCRIPTOR, LPBOOL, PACL*, LPBOOL);

struct SecurityCalls {
    GetFileSecurityFunction getFileSecurity = nullptr;
    GetOwnerFunction getOwner = nullptr;
    GetDaclFunction getDacl = nullptr;

    // Without the library the three pointers stay null, and Complete then reports false.
    SecurityCalls()
    {
        HMODULE advapi = LoadLibraryA("advapi32.dll");
        if (advapi == nullptr)
            return;
        getFileSecurity = reinterpret_cast<GetFileSecurityFunction>(GetProcAddress(advapi, "GetFileSecurityA"));
        getOwner = reinterpret_cast<GetOwnerFunction>(GetProcAddress(advapi, "GetSecurityDescriptorOwner"));
        getDacl = reinterpret_cast<GetDaclFunction>(GetProcAddress(advapi, "GetSecurityDescriptorDacl"));
    }
    bool Complete() const { return getFileSecurity != nullptr && getOwner != nullptr && getDacl != nullptr; }
};

// Looked up once for the life of the process; advapi32 stays loaded with it.
const SecurityCalls& Calls()
{
    // A function-local static, so the lookup happens at the first call and not at program start.
    static const SecurityCalls calls;
    return calls;
}

// The self-relative descriptor of path with the parts asked for; empty when it cannot be read.
std::vector<unsigned char> Descriptor(const std::string& path, SECURITY_INFORMATION parts)
{
    const SecurityCalls& calls = Calls();
    std::vector<unsigned char> buffer(512);
    if (!calls.Complete())
        return {};
    // Two attempts at most. A descriptor of 700 bytes fails in the first 512 with needed set to
    // 700, the buffer grows to 700 and the second call fills it.
    for (int attempt = 0; attempt < 2; ++attempt) {
        DWORD needed = 0;
        if (calls.getFileSecurity(path.c_str(), parts, buffer.data(), static_cast<DWORD>(buffer.size()), &needed))
            return buffer;
        // Only a lack of room is worth another try. A needed size that is no larger than the
        // buffer would gain nothing, and one above 65536 is refused.
        if (GetLastError() != ERROR_INSUFFICIENT_BUFFER || needed <= buffer.size() || needed > 65536)
            return {};
        buffer.resize(needed);
    }
    return {};
}

// Bytes left in the descriptor from a pointer into it (an identifier or access
// list lies inside the self-relative descriptor it came from).
size_t BytesFrom(const std::vector<unsigned char>& descriptor, const void* inside)
{
    const unsigned char* at = static_cast<const unsigned char*>(inside);
    const unsigned char* begin = descriptor.data();
    // A pointer outside the buffer yields 0 bytes. The count runs to the end of the buffer, which
    // may be longer than the descriptor: one of 100 bytes still sits in 512.
    if (at < begin || at >= begin + descriptor.size())
        return 0;
    return static_cast<size_t>(begin + descriptor.size() - at);
}

}  // namespace

bool FileSecurity::Owner(const std::string& path, std::string* sid)
{
    sid->clear();
    std::vector<unsigned char> descriptor = Descriptor(path, OWNER_SECURITY_INFORMATION);
    if (descriptor.empty())
        return false;
    // The owner pointer refers into descriptor, so it is not freed and must be used while the
    // vector lives.
    PSID owner = nullptr;
    BOOL defaulted = FALSE;
    if (!Calls().getOwner(descriptor.data(), &owner, &defaulted) || owner == nullptr)
        return false;
    *sid = SidText::FromBytes(static_cast<const unsigned char*>(owner), BytesFrom(descriptor, owner));
    return !sid->empty();
}

FolderRights::Facts FileSecurity::FolderFacts(const std::string& folder, bool windowsNt)
{
    FolderRights::Facts facts;
    facts.windowsNt = windowsNt;
    const DWORD attributes = GetFileAttributesA(folder.c_str());
    facts.exists = attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    // Windows 9x gets only the existence; Judge decides there without looking at rights.
    if (!facts.exists || !windowsNt)
        return facts;
    std::vector<unsigned char> descriptor = Descriptor(folder, DACL_SECURITY_INFORMATION);
    // rightsRead is still false here, which Judge turns into RightsUnknown.
    if (descriptor.empty())
        return facts;
    BOOL present = FALSE, defaulted = FALSE;
    PACL dacl = nullptr;
    if (!Calls().getDacl(descriptor.data(), &present, &dacl, &defaulted))
        return facts;
    facts.rightsRead = true;
    // A missing or null list grants everything to everyone. A list that is present but has no
    // entries is the opposite, granting nothing, and goes on to ParseAcl.
    if (!present || dacl == nullptr) {
        facts.nullDacl = true;
        return facts;
    }
    // A malformed list takes rightsRead back to false, so entries parsed before the error are not
    // judged.
    facts.rightsRead = FolderRights::ParseAcl(reinterpret_cast<const unsigned char*>(dacl),
                                              BytesFrom(descriptor, dacl), &facts.entries);
    return facts;
}

/*
 * Turns an access token into the Rights that RestartIdentity compares. Take copies another
 * process's token as a primary token and reads the rights from that copy; OfReplacer reads those
 * of the current process. Both end in RightsOf, which fetches raw buffers through Information and
 * converts the identifiers inside them with SidIn. A failed read shows as an empty buffer, an
 * empty text or default Rights.
 */
#include "ModuleToken.h"
#include <cstddef>
#include <vector>
#include "SidText.h"

namespace {

typedef BOOL(WINAPI* DuplicateTokenExFunction)(HANDLE, DWORD, LPSECURITY_ATTRIBUTES, SECURITY_IMPERSONATION_LEVEL,
                                               TOKEN_TYPE, PHANDLE);
typedef BOOL(WINAPI* GetTokenInformationFunction)(HANDLE, TOKEN_INFORMATION_CLASS, LPVOID, DWORD, PDWORD);

struct TokenCalls {
    DuplicateTokenExFunction duplicate = nullptr;
    GetTokenInformationFunction information = nullptr;

    TokenCalls()
    {
        // The library is not freed again, so the looked-up pointers stay usable; one that was not
        // found stays null, and its users test for that.
        HMODULE advapi = LoadLibraryA("advapi32.dll");
        if (advapi == nullptr)
            return;
        duplicate = reinterpret_cast<DuplicateTokenExFunction>(GetProcAddress(advapi, "DuplicateTokenEx"));
        information = reinterpret_cast<GetTokenInformationFunction>(GetProcAddress(advapi, "GetTokenInformation"));
    }
};

const TokenCalls& Calls()
{
    static const TokenCalls calls;
    return calls;
}

std::vector<unsigned char> Information(HANDLE token, TOKEN_INFORMATION_CLASS kind)
{
    const GetTokenInformationFunction information = Calls().information;
    if (information == nullptr)
        return {};
    DWORD needed = 0;
    // Called without a buffer only to learn the size in needed, so its return value is ignored. A
    // size of 0 or above 65536 gives an empty result.
    information(token, kind, nullptr, 0, &needed);
    if (needed == 0 || needed > 65536)
        return {};
    std::vector<unsigned char> buffer(needed);
    if (!information(token, kind, buffer.data(), needed, &needed))
        return {};
    return buffer;
}

// The text of an identifier that lies inside buffer.
std::string SidIn(const std::vector<unsigned char>& buffer, const void* sid)
{
    const unsigned char* at = static_cast<const unsigned char*>(sid);
    // The token data points into its own buffer. With 100 bytes and an identifier at offset 16,
    // FromBytes is told that 84 remain.
    if (at < buffer.data() || at >= buffer.data() + buffer.size())
        return std::string();
    return SidText::FromBytes(at, static_cast<size_t>(buffer.data() + buffer.size() - at));
}

}  // namespace

RestartIdentity::Rights ModuleToken::RightsOf(HANDLE token)
{
    const std::vector<unsigned char> user = Information(token, TokenUser);
    if (user.size() < sizeof(TOKEN_USER))
        return RestartIdentity::Rights();
    const std::string userSid = SidIn(user, reinterpret_cast<const TOKEN_USER*>(user.data())->User.Sid);
    std::vector<RestartIdentity::Group> groups;
    const std::vector<unsigned char> groupBuffer = Information(token, TokenGroups);
    if (groupBuffer.size() >= sizeof(TOKEN_GROUPS)) {
        const TOKEN_GROUPS* list = reinterpret_cast<const TOKEN_GROUPS*>(groupBuffer.data());
        // Entries that fit, whatever GroupCount claims: on 64-bit Windows, 104 bytes less the 8
        // before Groups, at 16 each, give room for 6.
        const size_t room = (groupBuffer.size() - offsetof(TOKEN_GROUPS, Groups)) / sizeof(SID_AND_ATTRIBUTES);
        for (DWORD i = 0; i < list->GroupCount && i < room; ++i)
            groups.push_back({SidIn(groupBuffer, list->Groups[i].Sid), list->Groups[i].Attributes});
    }
    return RestartIdentity::FromToken(userSid, groups);
}

bool ModuleToken::Take(HANDLE process, ScopedHandle* token, RestartIdentity::Rights* rights)
{
    // Both results are cleared first, so each false return leaves them empty.
    token->Reset();
    *rights = RestartIdentity::Rights();
    const DuplicateTokenExFunction duplicate = Calls().duplicate;
    HANDLE raw = nullptr;
    if (duplicate == nullptr || process == nullptr ||
        !OpenProcessToken(process, TOKEN_DUPLICATE | TOKEN_QUERY | TOKEN_ASSIGN_PRIMARY, &raw))
        return false;
    ScopedHandle processToken(raw);
    HANDLE primary = nullptr;
    // The copy needs TOKEN_QUERY too, because RightsOf reads from it.
    if (!duplicate(processToken.Get(), TOKEN_ASSIGN_PRIMARY | TOKEN_DUPLICATE | TOKEN_QUERY, nullptr,
                   SecurityImpersonation, TokenPrimary, &primary))
        return false;
    token->Reset(primary);
    *rights = RightsOf(token->Get());
    return true;
}

RestartIdentity::Rights ModuleToken::OfReplacer()
{
    HANDLE raw = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &raw))
        return RestartIdentity::Rights();
    ScopedHandle token(raw);
    return RightsOf(token.Get());
}

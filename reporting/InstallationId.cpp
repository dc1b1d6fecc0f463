#include "InstallationId.h"
#include <windows.h>
#include <rpc.h>

std::string InstallationId::Create()
{
    UUID uuid = {};
    // A locally unique identifier serves as well: it only tells installations apart.
    const RPC_STATUS created = UuidCreate(&uuid);
    if (created != RPC_S_OK && created != RPC_S_UUID_LOCAL_ONLY) return std::string();
    RPC_CSTR text = nullptr;
    if (UuidToStringA(&uuid, &text) != RPC_S_OK || !text) return std::string();
    std::string identifier(reinterpret_cast<const char*>(text));
    RpcStringFreeA(&text);
    return identifier;
}

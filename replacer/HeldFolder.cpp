#include "HeldFolder.h"

namespace {

typedef BOOL(WINAPI* GetInformationFunction)(HANDLE, LPBY_HANDLE_FILE_INFORMATION);

GetInformationFunction GetInformation()
{
    // Not on the list of what both old systems are known to export: looked up.
    static const GetInformationFunction function = reinterpret_cast<GetInformationFunction>(
        GetProcAddress(GetModuleHandleA("kernel32.dll"), "GetFileInformationByHandle"));
    return function;
}

}  // namespace

HANDLE HeldFolder::OpenNoFollow(const char* path)
{
    const DWORD share = FILE_SHARE_READ | FILE_SHARE_WRITE;
    HANDLE folder = CreateFileA(path, FILE_READ_ATTRIBUTES, share, nullptr, OPEN_EXISTING,
                                FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    // Windows NT 4.0 has no links and may refuse the flag it does not know.
    if (folder == INVALID_HANDLE_VALUE && GetLastError() == ERROR_INVALID_PARAMETER)
        folder = CreateFileA(path, FILE_READ_ATTRIBUTES, share, nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS,
                             nullptr);
    return folder;
}

bool HeldFolder::ReadIdentity(HANDLE folder, Identity* id)
{
    const GetInformationFunction getInformation = GetInformation();
    BY_HANDLE_FILE_INFORMATION information;
    if (getInformation == nullptr || !getInformation(folder, &information))
        return false;
    if ((information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0 ||
        (information.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0)
        return false;
    id->volume = information.dwVolumeSerialNumber;
    id->indexHigh = information.nFileIndexHigh;
    id->indexLow = information.nFileIndexLow;
    return true;
}

bool HeldFolder::IsLink(const char* path)
{
    const DWORD attributes = GetFileAttributesA(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
}

bool HeldFolder::Open(const char* path)
{
    handle_.Reset();
    if (IsLink(path))
        return false;
    handle_.Reset(OpenNoFollow(path));
    return handle_.IsValid() && ReadIdentity(handle_.Get(), &id_) && !IsLink(path);
}

bool HeldFolder::IdentityOf(const char* path, Identity* id)
{
    // Some systems follow a link even when asked not to; the entry's own
    // attributes still tell.
    if (IsLink(path))
        return false;
    ScopedHandle folder(OpenNoFollow(path));
    return folder.IsValid() && ReadIdentity(folder.Get(), id) && !IsLink(path);
}

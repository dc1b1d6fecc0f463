#include "SystemImageQuery.h"
#include <cstring>
#include "ScopedHandle.h"
#include "SystemLibrary.h"

namespace {

// Vista's right to ask for the image name of processes of other users too.
const DWORD kQueryLimitedInformation = 0x1000;

typedef DWORD(WINAPI* DosDeviceFunction)(LPCSTR, LPSTR, DWORD);

HANDLE OpenForQuery(DWORD processId)
{
    HANDLE process = OpenProcess(PROCESS_QUERY_INFORMATION, FALSE, processId);
    return process != nullptr ? process : OpenProcess(kQueryLimitedInformation, FALSE, processId);
}

// A full drive path shorter than MAX_PATH.
bool CopyDrivePath(const char* text, char* path)
{
    const size_t length = strnlen(text, MAX_PATH);
    if (length < 3 || length >= MAX_PATH || text[1] != ':' || text[2] != '\\')
        return false;
    std::memcpy(path, text, length + 1);
    return true;
}

}  // namespace

SystemImageQuery::SystemImageQuery(Ways ways) : psapi_(nullptr), fullName_(nullptr), deviceName_(nullptr)
{
    if (ways == Ways::All) {
        fullName_ = reinterpret_cast<FullNameFunction>(
            GetProcAddress(GetModuleHandleA("kernel32.dll"), "QueryFullProcessImageNameA"));
    }
    if (fullName_ == nullptr) {
        psapi_ = LoadSystemLibrary("psapi.dll");
        if (psapi_ != nullptr)
            deviceName_ = reinterpret_cast<DeviceNameFunction>(GetProcAddress(psapi_, "GetProcessImageFileNameA"));
    }
}

SystemImageQuery::~SystemImageQuery()
{
    if (psapi_ != nullptr)
        FreeLibrary(psapi_);
}

bool SystemImageQuery::IsAvailable() const { return fullName_ != nullptr || deviceName_ != nullptr; }

bool SystemImageQuery::ProcessPath(DWORD processId, char* path)
{
    ScopedHandle process(OpenForQuery(processId));
    if (!process.IsValid())
        return false;
    // The record outlives the process while a handle to it is open; an ended
    // process has no executable to report, as with the other ways.
    DWORD exitCode = 0;
    if (!GetExitCodeProcess(process.Get(), &exitCode) || exitCode != STILL_ACTIVE)
        return false;
    char found[MAX_PATH] = "";
    if (fullName_ != nullptr) {
        DWORD size = MAX_PATH;
        return fullName_(process.Get(), 0, found, &size) && size < MAX_PATH && CopyDrivePath(found, path);
    }
    if (deviceName_ == nullptr)
        return false;
    const DWORD length = deviceName_(process.Get(), found, MAX_PATH);
    return length > 0 && length < MAX_PATH && DeviceToDrivePath(found, path);
}

bool SystemImageQuery::DeviceToDrivePath(const char* devicePath, char* path)
{
    // Some systems give the native form of a drive path, "\??\C:\...".
    if (std::strncmp(devicePath, "\\??\\", 4) == 0)
        return CopyDrivePath(devicePath + 4, path);
    DosDeviceFunction queryDosDevice =
        reinterpret_cast<DosDeviceFunction>(GetProcAddress(GetModuleHandleA("kernel32.dll"), "QueryDosDeviceA"));
    if (queryDosDevice == nullptr)
        return false;
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        const char drive[3] = {letter, ':', '\0'};
        char device[MAX_PATH] = "";
        if (queryDosDevice(drive, device, MAX_PATH) == 0)
            continue;
        // The first of the names is the one in use; the rest must start a new folder name.
        const size_t length = strnlen(device, MAX_PATH);
        if (length == 0 || length >= MAX_PATH || _strnicmp(devicePath, device, length) != 0 ||
            devicePath[length] != '\\')
            continue;
        const size_t rest = std::strlen(devicePath + length);
        if (2 + rest >= MAX_PATH)
            return false;
        path[0] = letter;
        path[1] = ':';
        std::memcpy(path + 2, devicePath + length, rest + 1);
        return true;
    }
    return false;
}

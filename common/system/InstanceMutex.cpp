/*
 * Creates or looks up a named mutex and judges from the outcome whether an instance is already
 * there. Both ways choose the name through NameForThisSystem, so they agree on it.
 */
#include "InstanceMutex.h"
#include <cstring>

namespace {
const char kGlobalPrefix[] = "Global\\";
}

InstanceMutex::~InstanceMutex()
{
    if (handle_)
        CloseHandle(handle_);
}

const char* InstanceMutex::NameFor(const char* name, DWORD platformId, DWORD majorVersion)
{
    const bool takesPrefix = platformId == VER_PLATFORM_WIN32_NT && majorVersion >= 5;
    const size_t prefixLength = sizeof(kGlobalPrefix) - 1;
    // The result points into name, so it lives no longer than that string.
    if (!takesPrefix && std::strncmp(name, kGlobalPrefix, prefixLength) == 0)
        return name + prefixLength;
    return name;
}

const char* InstanceMutex::NameForThisSystem(const char* name)
{
    OSVERSIONINFOA version = {};
    version.dwOSVersionInfoSize = sizeof(version);
    // An unknown version is treated as Windows 9x, so the prefix is dropped.
    if (!GetVersionExA(&version))
        return NameFor(name, VER_PLATFORM_WIN32_WINDOWS, 4);
    return NameFor(name, version.dwPlatformId, version.dwMajorVersion);
}

bool InstanceMutex::CreateAndTestRunning(const char* name)
{
    if (handle_)
        CloseHandle(handle_);
    // A code left from an earlier call must not pass for this one's result.
    SetLastError(ERROR_SUCCESS);
    handle_ = CreateMutexA(nullptr, FALSE, NameForThisSystem(name));
    const DWORD error = GetLastError();
    // With access denied handle_ is null, yet the mutex exists.
    return error == ERROR_ALREADY_EXISTS || error == ERROR_ACCESS_DENIED;
}

bool InstanceMutex::IsHeldElsewhere(const char* name)
{
    HANDLE existing = OpenMutexA(SYNCHRONIZE, FALSE, NameForThisSystem(name));
    if (existing) {
        CloseHandle(existing);
        return true;
    }
    // A mutex of another logon or user exists but may not be opened.
    return GetLastError() == ERROR_ACCESS_DENIED;
}

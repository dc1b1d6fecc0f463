#pragma once
#include <windows.h>

// The named mutex that keeps a program single-instance. Only its existence
// counts; nobody waits on it. Its handle is held until the object ends.
class InstanceMutex {
public:
    InstanceMutex() = default;
    ~InstanceMutex();
    InstanceMutex(const InstanceMutex&) = delete;
    InstanceMutex& operator=(const InstanceMutex&) = delete;

    // The object name to use on a system. Windows 2000 and later take the name as
    // given (peers may rely on it); Windows 9x and NT 4.0 refuse a backslash in an
    // object name, so a "Global\" prefix is dropped there.
    static const char* NameFor(const char* name, DWORD platformId, DWORD majorVersion);
    static const char* NameForThisSystem(const char* name);

    // Creates or opens the mutex and keeps it; true when another instance
    // (of this or another logon or user) already had it.
    bool CreateAndTestRunning(const char* name);

    // Whether a running instance holds the mutex, without ever creating it.
    static bool IsHeldElsewhere(const char* name);

private:
    HANDLE handle_ = nullptr;
};

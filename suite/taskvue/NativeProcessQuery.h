#pragma once
#include <windows.h>
#include <winternl.h>
#include <vector>
#include "ProcessQuery.h"

// ntdll's native queries, which every NT system has: the system's process list
// for names, and the executable's path from the process's own parameters.
class NativeProcessQuery : public ProcessQuery {
public:
    NativeProcessQuery();

    bool IsAvailable() const override;
    bool ProcessPath(DWORD processId, char* path) override;
    DWORD FindProcess(const char* exeName) override;

private:
    typedef NTSTATUS(NTAPI* SystemInformationFunction)(SYSTEM_INFORMATION_CLASS, PVOID, ULONG, PULONG);
    typedef NTSTATUS(NTAPI* ProcessInformationFunction)(HANDLE, PROCESSINFOCLASS, PVOID, ULONG, PULONG);

    bool ReadProcessList(std::vector<BYTE>* list);

    SystemInformationFunction querySystem_;
    ProcessInformationFunction queryProcess_;
};

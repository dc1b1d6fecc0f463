#pragma once
#include <windows.h>
#include <tlhelp32.h>
#include "ProcessQuery.h"

// The tool-help snapshot functions of kernel32: Windows 9x and Windows 2000 on.
// Looked up at run time, because NT 4.0's kernel32 does not export them.
class ToolhelpProcessQuery : public ProcessQuery {
public:
    ToolhelpProcessQuery();

    bool IsAvailable() const override;
    bool ProcessPath(DWORD processId, char* path) override;
    DWORD FindProcess(const char* exeName) override;

private:
    typedef HANDLE(WINAPI* SnapshotFunction)(DWORD, DWORD);
    typedef BOOL(WINAPI* ProcessFunction)(HANDLE, PROCESSENTRY32*);
    typedef BOOL(WINAPI* ModuleFunction)(HANDLE, MODULEENTRY32*);

    bool FindProcessEntry(DWORD processId, PROCESSENTRY32* entry);
    bool PathFromFirstModule(DWORD processId, char* path);

    SnapshotFunction createSnapshot_;
    ProcessFunction processFirst_;
    ProcessFunction processNext_;
    ModuleFunction moduleFirst_;
};

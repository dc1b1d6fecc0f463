/*
 * Declares a process query that owns a loaded library and the two function pointers taken from it.
 */
#pragma once
#include <windows.h>
#include "ProcessQuery.h"

// The process status library (psapi.dll), a redistributable that NT 4.0 may have.
class PsapiProcessQuery : public ProcessQuery {
public:
    PsapiProcessQuery();
    ~PsapiProcessQuery() override;
    // A copy would free the same library twice.
    PsapiProcessQuery(const PsapiProcessQuery&) = delete;
    PsapiProcessQuery& operator=(const PsapiProcessQuery&) = delete;

    bool IsAvailable() const override;
    bool ProcessPath(DWORD processId, char* path) override;
    DWORD FindProcess(const char* exeName) override;

private:
    typedef BOOL(WINAPI* EnumProcessesFunction)(DWORD*, DWORD, DWORD*);
    typedef DWORD(WINAPI* ModuleFileNameFunction)(HANDLE, HMODULE, LPSTR, DWORD);

    HMODULE library_;
    // Null unless the library loaded and exports the function; usable only while library_ stays
    // loaded.
    EnumProcessesFunction enumProcesses_;
    ModuleFileNameFunction moduleFileName_;
};

/*
 * Finds processes and their paths by walking snapshots, through four kernel32 functions the
 * constructor looks up. A pointer is null where the function is not exported, and the queries call
 * them unchecked, so IsAvailable comes first. ProcessPath finds the process entry, tries the path
 * in it and falls back to a module snapshot.
 */
#include "ToolhelpProcessQuery.h"
#include <cstring>
#include "ScopedHandle.h"

namespace {
// Bounds the retries, so a module list that keeps changing ends in failure and not in an endless
// loop.
const int kSnapshotAttempts = 5;

template <typename Function>
Function Kernel32Function(const char* name)
{
    return reinterpret_cast<Function>(GetProcAddress(GetModuleHandleA("kernel32.dll"), name));
}
}  // namespace

ToolhelpProcessQuery::ToolhelpProcessQuery()
    : createSnapshot_(Kernel32Function<SnapshotFunction>("CreateToolhelp32Snapshot")),
      processFirst_(Kernel32Function<ProcessFunction>("Process32First")),
      processNext_(Kernel32Function<ProcessFunction>("Process32Next")),
      moduleFirst_(Kernel32Function<ModuleFunction>("Module32First"))
{
}

bool ToolhelpProcessQuery::IsAvailable() const
{
    return createSnapshot_ && processFirst_ && processNext_ && moduleFirst_;
}

bool ToolhelpProcessQuery::FindProcessEntry(DWORD processId, PROCESSENTRY32* entry)
{
    ScopedHandle snapshot(createSnapshot_(TH32CS_SNAPPROCESS, 0));
    if (!snapshot.IsValid())
        return false;
    // Process32First fails unless dwSize holds the structure's size.
    entry->dwSize = sizeof(*entry);
    for (BOOL more = processFirst_(snapshot.Get(), entry); more; more = processNext_(snapshot.Get(), entry)) {
        if (entry->th32ProcessID == processId)
            return true;
    }
    return false;
}

// NT family: the first module of a process is its executable, with its full path.
bool ToolhelpProcessQuery::PathFromFirstModule(DWORD processId, char* path)
{
    for (int attempt = 0; attempt < kSnapshotAttempts; ++attempt) {
        ScopedHandle snapshot(createSnapshot_(TH32CS_SNAPMODULE, processId));
        // The handle's constructor and IsValid make no system call, so GetLastError still reports
        // the failed snapshot.
        if (!snapshot.IsValid()) {
            // The module list was changing while the snapshot was taken: try again.
            if (GetLastError() == ERROR_BAD_LENGTH)
                continue;
            return false;
        }
        MODULEENTRY32 module;
        std::memset(&module, 0, sizeof(module));
        module.dwSize = sizeof(module);
        return moduleFirst_(snapshot.Get(), &module) && CopyFullPath(module.szExePath, path);
    }
    return false;
}

// CopyFullPath doubles as the test for the kind of entry: C:\WINDOWS\CALC.EXE is copied, while
// calc.exe has no backslash and leads to the module snapshot.
bool ToolhelpProcessQuery::ProcessPath(DWORD processId, char* path)
{
    PROCESSENTRY32 entry;
    std::memset(&entry, 0, sizeof(entry));
    if (!FindProcessEntry(processId, &entry))
        return false;
    // Windows 9x names the executable with its full path in the process entry;
    // the NT family gives only the file name there.
    return CopyFullPath(entry.szExeFile, path) || PathFromFirstModule(processId, path);
}

DWORD ToolhelpProcessQuery::FindProcess(const char* exeName)
{
    ScopedHandle snapshot(createSnapshot_(TH32CS_SNAPPROCESS, 0));
    if (!snapshot.IsValid())
        return 0;
    PROCESSENTRY32 entry;
    std::memset(&entry, 0, sizeof(entry));
    entry.dwSize = sizeof(entry);
    for (BOOL more = processFirst_(snapshot.Get(), &entry); more; more = processNext_(snapshot.Get(), &entry)) {
        // FileNamePart makes both entry forms comparable: a full path is cut to its last part, a
        // bare name passes unchanged. Id 0 would read as not found.
        if (entry.th32ProcessID != 0 && lstrcmpiA(FileNamePart(entry.szExeFile), exeName) == 0)
            return entry.th32ProcessID;
    }
    return 0;
}

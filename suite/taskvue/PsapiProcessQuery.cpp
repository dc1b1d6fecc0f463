/*
 * Answers process queries through two psapi.dll functions bound in the constructor; the library
 * stays loaded as long as the object lives, since the pointers lead into it. Both queries call the
 * pointers unchecked, so IsAvailable must be true first. FindProcess gets only ids from the system
 * and asks ProcessPath for the file behind them.
 */
#include "PsapiProcessQuery.h"
#include <vector>
#include "ScopedHandle.h"
#include "SystemLibrary.h"

PsapiProcessQuery::PsapiProcessQuery()
    : library_(LoadSystemLibrary("psapi.dll")), enumProcesses_(nullptr), moduleFileName_(nullptr)
{
    if (library_) {
        enumProcesses_ = reinterpret_cast<EnumProcessesFunction>(GetProcAddress(library_, "EnumProcesses"));
        moduleFileName_ = reinterpret_cast<ModuleFileNameFunction>(GetProcAddress(library_, "GetModuleFileNameExA"));
    }
}

PsapiProcessQuery::~PsapiProcessQuery()
{
    if (library_)
        FreeLibrary(library_);
}

bool PsapiProcessQuery::IsAvailable() const { return enumProcesses_ && moduleFileName_; }

bool PsapiProcessQuery::ProcessPath(DWORD processId, char* path)
{
    ScopedHandle process(OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, processId));
    if (!process.IsValid())
        return false;
    char found[MAX_PATH] = "";
    const DWORD length = moduleFileName_(process.Get(), nullptr, found, MAX_PATH);
    return length > 0 && length < MAX_PATH && CopyFullPath(found, path);
}

DWORD PsapiProcessQuery::FindProcess(const char* exeName)
{
    // The list is complete once it leaves room to spare.
    std::vector<DWORD> ids(256);
    DWORD bytes = 0;
    for (;;) {
        const DWORD capacity = static_cast<DWORD>(ids.size() * sizeof(DWORD));
        if (!enumProcesses_(ids.data(), capacity, &bytes))
            return 0;
        // A full buffer may hide more ids: with 256 entries, 1024 bytes returned means doubling to
        // 512 and asking again.
        if (bytes < capacity)
            break;
        ids.resize(ids.size() * 2);
    }
    for (size_t index = 0; index < bytes / sizeof(DWORD); ++index) {
        char path[MAX_PATH];
        // A process whose path cannot be read is passed over; path is read only after ProcessPath
        // has filled it.
        if (ids[index] != 0 && ProcessPath(ids[index], path) && lstrcmpiA(FileNamePart(path), exeName) == 0)
            return ids[index];
    }
    return 0;
}

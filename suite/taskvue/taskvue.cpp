// taskvue.dll: finds processes and their executables through the tool-help
// snapshot functions, which both Windows families provide.
#include <windows.h>
#include <tlhelp32.h>
#include <cstring>
#include "SnapshotHandle.h"
#include "taskvue.h"

namespace {

const size_t kPathSize = MAX_PATH;
const int kSnapshotAttempts = 5;

const char* FileNamePart(const char* path)
{
    const char* slash = std::strrchr(path, '\\');
    return slash ? slash + 1 : path;
}

// Copies a full path (one with a folder) into the caller's 260-character buffer.
bool CopyFullPath(const char* text, char* path)
{
    const size_t length = strnlen(text, kPathSize);
    if (length == 0 || length >= kPathSize || std::strchr(text, '\\') == nullptr)
        return false;
    std::memcpy(path, text, length + 1);
    return true;
}

// Finds the process entry of `processId`; false when no such process runs.
bool FindProcessEntry(DWORD processId, PROCESSENTRY32* entry)
{
    SnapshotHandle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
    if (!snapshot.IsValid())
        return false;
    entry->dwSize = sizeof(*entry);
    for (BOOL more = Process32First(snapshot.Get(), entry); more;
         more = Process32Next(snapshot.Get(), entry)) {
        if (entry->th32ProcessID == processId)
            return true;
    }
    return false;
}

// NT family: the first module of a process is its executable, with its full path.
bool PathFromFirstModule(DWORD processId, char* path)
{
    for (int attempt = 0; attempt < kSnapshotAttempts; ++attempt) {
        SnapshotHandle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPMODULE, processId));
        if (!snapshot.IsValid()) {
            // The module list was changing while the snapshot was taken: try again.
            if (GetLastError() == ERROR_BAD_LENGTH)
                continue;
            return false;
        }
        MODULEENTRY32 module;
        std::memset(&module, 0, sizeof(module));
        module.dwSize = sizeof(module);
        return Module32First(snapshot.Get(), &module) && CopyFullPath(module.szExePath, path);
    }
    return false;
}

}  // namespace

extern "C" int __cdecl TaskvueProcessPath(unsigned long processId, char* path)
{
    if (path == nullptr)
        return 0;
    path[0] = '\0';
    PROCESSENTRY32 entry;
    std::memset(&entry, 0, sizeof(entry));
    if (processId == 0 || !FindProcessEntry(processId, &entry))
        return 0;
    // Windows 9x names the executable with its full path in the process entry;
    // the NT family gives only the file name there.
    if (CopyFullPath(entry.szExeFile, path) || PathFromFirstModule(processId, path))
        return 1;
    path[0] = '\0';
    return 0;
}

extern "C" int __cdecl TaskvueFindProcess(const char* exeName)
{
    if (exeName == nullptr || exeName[0] == '\0')
        return -1;
    SnapshotHandle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
    if (!snapshot.IsValid())
        return -1;
    PROCESSENTRY32 entry;
    std::memset(&entry, 0, sizeof(entry));
    entry.dwSize = sizeof(entry);
    for (BOOL more = Process32First(snapshot.Get(), &entry); more;
         more = Process32Next(snapshot.Get(), &entry)) {
        if (entry.th32ProcessID != 0 && lstrcmpiA(FileNamePart(entry.szExeFile), exeName) == 0)
            return static_cast<int>(entry.th32ProcessID);
    }
    return -1;
}

/*
 * Finds processes by name and reads executable paths through two functions looked up in ntdll at
 * run time. The constructor stores both pointers, null when the lookup fails, and the queries call
 * them unchecked, so IsAvailable must have returned true first. FindProcess walks one copied
 * process list; ProcessPath follows pointers through the other process's memory, copying each
 * structure before using the next address.
 */
#include "NativeProcessQuery.h"
#include <cstring>
#include "ScopedHandle.h"

namespace {
const NTSTATUS kInfoLengthMismatch = static_cast<NTSTATUS>(0xC0000004L);
const ULONG kLargestList = 64 * 1024 * 1024;

template <typename Function>
Function NtdllFunction(const char* name)
{
    HMODULE ntdll = GetModuleHandleA("ntdll.dll");
    return ntdll ? reinterpret_cast<Function>(GetProcAddress(ntdll, name)) : nullptr;
}

// A counted UTF-16 text of the system as an ANSI text; false when it does not fit.
bool ToAnsi(const WCHAR* text, size_t characters, char* target, int capacity)
{
    // The text is counted, not terminated, so its length is passed on and the last byte is kept
    // for the terminator. Under a double-byte code page 200 characters can need 400 bytes; the
    // conversion then returns 0 and the result is false.
    if (characters == 0 || characters >= static_cast<size_t>(capacity))
        return false;
    const int written = WideCharToMultiByte(CP_ACP, 0, text, static_cast<int>(characters), target,
                                            capacity - 1, nullptr, nullptr);
    if (written <= 0)
        return false;
    target[written] = '\0';
    return true;
}

template <typename T>
bool ReadRemote(HANDLE process, const void* address, T* value)
{
    SIZE_T read = 0;
    return ReadProcessMemory(process, address, value, sizeof(T), &read) && read == sizeof(T);
}
}  // namespace

NativeProcessQuery::NativeProcessQuery()
    : querySystem_(NtdllFunction<SystemInformationFunction>("NtQuerySystemInformation")),
      queryProcess_(NtdllFunction<ProcessInformationFunction>("NtQueryInformationProcess"))
{
}

bool NativeProcessQuery::IsAvailable() const { return querySystem_ && queryProcess_; }

bool NativeProcessQuery::ReadProcessList(std::vector<BYTE>* list)
{
    // The needed size is not known beforehand, so the buffer doubles from 64 KB up to and
    // including 64 MB while the system reports a length mismatch.
    for (ULONG size = 64 * 1024; size <= kLargestList; size *= 2) {
        list->assign(size, 0);
        const NTSTATUS status = querySystem_(SystemProcessInformation, list->data(), size, nullptr);
        // Failure codes have the top bit set and are negative as NTSTATUS.
        if (status >= 0)
            return true;
        if (status != kInfoLengthMismatch)
            return false;
    }
    return false;
}

DWORD NativeProcessQuery::FindProcess(const char* exeName)
{
    std::vector<BYTE> list;
    if (!ReadProcessList(&list))
        return 0;
    for (size_t offset = 0;;) {
        const SYSTEM_PROCESS_INFORMATION* entry =
            reinterpret_cast<const SYSTEM_PROCESS_INFORMATION*>(list.data() + offset);
        const DWORD id = static_cast<DWORD>(reinterpret_cast<ULONG_PTR>(entry->UniqueProcessId));
        char name[MAX_PATH];
        // Length counts bytes: 16 for calc.exe gives 8 characters. Id 0 is skipped because 0 means
        // not found.
        if (id != 0 && entry->ImageName.Buffer &&
            ToAnsi(entry->ImageName.Buffer, entry->ImageName.Length / sizeof(WCHAR), name, MAX_PATH) &&
            lstrcmpiA(FileNamePart(name), exeName) == 0) {
            return id;
        }
        // NextEntryOffset is relative to the current entry and 0 on the last one; the second test
        // keeps the next entry's structure inside the buffer.
        if (entry->NextEntryOffset == 0 || offset + entry->NextEntryOffset + sizeof(*entry) > list.size())
            return 0;
        offset += entry->NextEntryOffset;
    }
}

bool NativeProcessQuery::ProcessPath(DWORD processId, char* path)
{
    ScopedHandle process(OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, processId));
    if (!process.IsValid())
        return false;
    PROCESS_BASIC_INFORMATION basic;
    std::memset(&basic, 0, sizeof(basic));
    if (queryProcess_(process.Get(), ProcessBasicInformation, &basic, sizeof(basic), nullptr) < 0)
        return false;
    PEB peb;
    RTL_USER_PROCESS_PARAMETERS parameters;
    // These addresses belong to the other process and mean nothing here, so each structure is
    // copied over first.
    if (!basic.PebBaseAddress || !ReadRemote(process.Get(), basic.PebBaseAddress, &peb) ||
        !peb.ProcessParameters || !ReadRemote(process.Get(), peb.ProcessParameters, &parameters)) {
        return false;
    }
    const UNICODE_STRING& image = parameters.ImagePathName;
    const size_t characters = image.Length / sizeof(WCHAR);
    // At most 259 characters pass, 518 bytes, which fit the 520 of wide.
    if (!image.Buffer || characters == 0 || characters >= MAX_PATH)
        return false;
    WCHAR wide[MAX_PATH];
    SIZE_T read = 0;
    if (!ReadProcessMemory(process.Get(), image.Buffer, wide, characters * sizeof(WCHAR), &read) ||
        read != characters * sizeof(WCHAR)) {
        return false;
    }
    char found[MAX_PATH];
    if (!ToAnsi(wide, characters, found, MAX_PATH))
        return false;
    // The system may give the path in its native form, "\??\C:\...".
    const char* dosPath = std::strncmp(found, "\\??\\", 4) == 0 ? found + 4 : found;
    return CopyFullPath(dosPath, path);
}

/*
 * Measures the memory, handles, GDI objects and windows of one process, both through plain Windows
 * calls and through second sources: Linux's /proc, the system handle table, the GDI table in the
 * process's memory and a walk over its windows. Constructing a Process opens the handle and looks
 * up the Linux id once; Read then takes a fresh snapshot of the counters from both. A value of -1
 * means the source could not be read, which differs from a call that answers 0. Table prints
 * snapshots side by side, using the same counter index as Describe.
 */
#include "ProcessCounters.h"
#include <psapi.h>
#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <cstring>
#include <vector>

namespace ProcessCounters {

namespace {

// Rows must stand in the order of the Counter values, because Describe and Table index by them; a
// misplaced row would label another counter's numbers. The leak test lets a counter marked true
// stay at 0, but not one marked false.
const Info kInfo[kCount] = {
    {"private bytes (KB)", Memory, true, 1024},
    {"working set (KB)", Memory, true, 2048},
    {"handle count", Handles, true, 4},
    {"GDI objects", Gdi, true, 8},
    {"USER objects", User, true, 4},
    {"Linux private dirty (KB)", Memory, false, 2048},
    {"handle table entries", Handles, false, 4},
    {"GDI table entries", Gdi, false, 8},
    {"windows", User, false, 2},
};

// The whole of a file that reports its size as 0, as /proc's files do.
std::string ReadWhole(const std::string& path)
{
    std::string bytes;
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    // A file that cannot be opened gives the same empty string as an empty one, for instance when
    // a process ends while /proc is being searched.
    if (file == INVALID_HANDLE_VALUE) return bytes;
    char buffer[4096];
    DWORD got = 0;
    while (ReadFile(file, buffer, sizeof(buffer), &got, nullptr) && got > 0) bytes.append(buffer, got);
    CloseHandle(file);
    return bytes;
}

// Linux's root is drive Z: of every Wine prefix.
std::string ProcFile(const std::string& process, const char* name) { return "Z:\\proc\\" + process + "\\" + name; }

// "WINEPREFIX=..." of a process's environment (NUL-separated entries); empty when missing.
std::string PrefixOf(const std::string& environment)
{
    static const char kKey[] = "WINEPREFIX=";
    // Steps from entry to entry: in "A=1", NUL, "WINEPREFIX=/w" the first comparison fails at 0,
    // the NUL is at 3 and the next starts at 4. The result keeps the key and ends at the next NUL.
    for (size_t at = 0; at < environment.size(); at = environment.find('\0', at) + 1) {
        if (environment.compare(at, sizeof(kKey) - 1, kKey) == 0) return environment.c_str() + at;
        // After a last entry without a NUL, npos + 1 would wrap to 0 and start the search over
        // without end.
        if (environment.find('\0', at) == std::string::npos) break;
    }
    return "";
}

// The system's handle table with the owner of each entry, as Windows and Wine both give it.
struct ExtendedHandleEntry {
    // Field order and sizes must match what the system writes, since the raw buffer is cast to
    // this type; in a 64-bit build an entry takes 40 bytes.
    void* object;
    ULONG_PTR processId;
    ULONG_PTR handleValue;
    ULONG grantedAccess;
    USHORT creatorBackTraceIndex;
    USHORT objectTypeIndex;
    ULONG handleAttributes;
    ULONG reserved;
};
struct ExtendedHandleTable {
    ULONG_PTR count;
    ULONG_PTR reserved;
    // Stands for as many entries as count says; they follow directly in the buffer.
    ExtendedHandleEntry entries[1];
};
const ULONG kSystemExtendedHandleInformation = 64;
// The older form, whose owner field holds only the low 16 bits of the process id on Windows.
struct HandleEntry {
    ULONG processId;
    BYTE objectType;
    BYTE flags;
    USHORT handleValue;
    void* object;
    ULONG grantedAccess;
};
struct HandleTableOld {
    ULONG count;
    HandleEntry entries[1];
};
const ULONG kSystemHandleInformation = 16;
const LONG kInfoLengthMismatch = static_cast<LONG>(0xC0000004);
typedef LONG(NTAPI* QuerySystemFn)(ULONG, void*, ULONG, ULONG*);
typedef LONG(NTAPI* QueryProcessFn)(HANDLE, ULONG, void*, ULONG, ULONG*);

// The system's handle table of one information class into the buffer; false when it cannot be had.
bool QueryHandles(ULONG informationClass, std::vector<char>& buffer)
{
    static const auto query = reinterpret_cast<QuerySystemFn>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("ntdll.dll"), "NtQuerySystemInformation")));
    if (!query) return false;
    buffer.resize(1 << 20);
    // The table can grow between two calls, so a retry at least doubles the buffer and leaves
    // 65536 bytes to spare: if 3000000 are needed after the first 1048576, the next size is
    // 3065536. Eight tries bound the loop.
    for (int attempt = 0; attempt < 8; ++attempt) {
        ULONG needed = 0;
        const LONG status = query(informationClass, buffer.data(), static_cast<ULONG>(buffer.size()), &needed);
        if (status != kInfoLengthMismatch) return status >= 0;
        buffer.resize(std::max<size_t>(buffer.size() * 2, needed + 65536));
    }
    return false;
}

// Counts over the handles of the whole system, falls back on the older table if the extended one
// is refused, and answers -1 if both are.
long long HandleTableEntries(DWORD processId)
{
    std::vector<char> buffer;
    long long count = 0;
    if (QueryHandles(kSystemExtendedHandleInformation, buffer)) {
        const auto table = reinterpret_cast<const ExtendedHandleTable*>(buffer.data());
        for (ULONG_PTR i = 0; i < table->count; ++i) count += table->entries[i].processId == processId;
        return count;
    }
    if (QueryHandles(kSystemHandleInformation, buffer)) {
        const auto table = reinterpret_cast<const HandleTableOld*>(buffer.data());
        // Both sides are cut to 16 bits, so process 70000 matches an owner field that holds 4464.
        for (ULONG i = 0; i < table->count; ++i) count += (table->entries[i].processId & 0xFFFF) == (processId & 0xFFFF);
        return count;
    }
    return -1;
}

struct BasicInformation {
    // Pointer-sized, so that the fields after it fall at the right offsets in 32-bit and 64-bit
    // builds alike.
    void* exitStatus;
    void* pebAddress;
    ULONG_PTR affinity;
    ULONG_PTR basePriority;
    ULONG_PTR processId;
    ULONG_PTR parentId;
};

// Where the process environment block keeps the address of the GDI handle table.
#ifdef _WIN64
const size_t kGdiTableField = 0xF8;
#else
const size_t kGdiTableField = 0x94;
#endif
// Wine's table: 65536 entries of 24 bytes, whose byte 14 is the object's type, 0 when free.
const size_t kGdiEntries = 0x10000;
const size_t kGdiEntrySize = 24;
const size_t kGdiTypeOffset = 14;

BOOL CALLBACK CountChild(HWND, LPARAM count)
{
    ++*reinterpret_cast<long long*>(count);
    return TRUE;
}

// Carries the wanted process into the EnumWindows callback and the running total out of it.
struct WindowCount {
    DWORD processId;
    long long count;
};

BOOL CALLBACK CountTopLevel(HWND window, LPARAM parameter)
{
    auto search = reinterpret_cast<WindowCount*>(parameter);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner == search->processId) {
        ++search->count;
        // EnumChildWindows goes down through grandchildren by itself, so CountChild need not
        // recurse: a dialog with 12 controls adds 13.
        EnumChildWindows(window, CountChild, reinterpret_cast<LPARAM>(&search->count));
    }
    return TRUE;
}

}  // namespace

const Info& Describe(Counter counter) { return kInfo[counter]; }

// Answers an id only when exactly one process matches by name and Wine prefix. None or several
// give 0, as a guess could measure the wrong process.
int FindLinuxProcess(const std::string& exeName)
{
    const std::string ownPrefix = PrefixOf(ReadWhole("Z:\\proc\\self\\environ"));
    // Linux keeps the first 15 characters of a process's name.
    const std::string name = exeName.substr(0, 15);
    WIN32_FIND_DATAA entry;
    HANDLE search = FindFirstFileA("Z:\\proc\\*", &entry);
    if (search == INVALID_HANDLE_VALUE) return 0;
    int found = 0;
    int matches = 0;
    do {
        const char* id = entry.cFileName;
        if (!(entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) || strspn(id, "0123456789") != strlen(id)) continue;
        std::string comm = ReadWhole(ProcFile(id, "comm"));
        while (!comm.empty() && (comm.back() == '\n' || comm.back() == '\0')) comm.pop_back();
        // Or by the program in its command line, which Wine gives as the Windows path.
        const std::string command = ReadWhole(ProcFile(id, "cmdline")).c_str();
        // Without a slash find_last_of gives npos, and adding 1 makes that 0, so the whole command
        // is kept.
        const std::string program = command.substr(command.find_last_of("\\/") + 1);
        if (lstrcmpiA(comm.c_str(), name.c_str()) != 0 && lstrcmpiA(program.c_str(), exeName.c_str()) != 0) continue;
        // Leaves out a program of the same name that runs in another Wine prefix.
        if (PrefixOf(ReadWhole(ProcFile(id, "environ"))) != ownPrefix) continue;
        found = atoi(id);
        ++matches;
    } while (FindNextFileA(search, &entry));
    FindClose(search);
    return matches == 1 ? found : 0;
}

namespace {
long long PrivateDirtyKb(const std::string& process)
{
    const std::string rollup = ReadWhole(ProcFile(process, "smaps_rollup"));
    if (rollup.empty()) return -1;
    long long total = 0;
    // The leading newline ties the key to the start of a line. Swapped pages are added so that
    // swapping does not look like freed memory: 5120 kB dirty and 300 kB swapped give 5420.
    for (const char* key : {"\nPrivate_Dirty:", "\nSwap:"}) {
        const size_t at = rollup.find(key);
        if (at != std::string::npos) total += atoll(rollup.c_str() + at + strlen(key));
    }
    return total;
}
}  // namespace

long long LinuxPrivateDirtyKb(int linuxId) { return linuxId > 0 ? PrivateDirtyKb(std::to_string(linuxId)) : -1; }

long long OwnPrivateDirtyKb() { return PrivateDirtyKb("self"); }

// The Linux process is looked up by name, since its id is not the Windows one; it must therefore
// be running already. A failed OpenProcess leaves a null handle, for which Read answers -1
// throughout.
Process::Process(DWORD processId, const std::string& exeName)
    : id_(processId),
      handle_(OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, processId)),
      linuxId_(FindLinuxProcess(exeName))
{
}

Process::~Process()
{
    if (handle_) CloseHandle(handle_);
}

// Follows the process's environment block to the table's address, copies the table and keeps the
// type byte of each used entry. A failure on the way gives an empty list.
std::vector<unsigned char> Process::GdiTableTypes() const
{
    std::vector<unsigned char> types;
    static const auto query = reinterpret_cast<QueryProcessFn>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("ntdll.dll"), "NtQueryInformationProcess")));
    BasicInformation basic = {};
    if (!query || query(handle_, 0, &basic, sizeof(basic), nullptr) < 0 || !basic.pebAddress) return types;
    void* table = nullptr;
    SIZE_T got = 0;
    if (!ReadProcessMemory(handle_, static_cast<char*>(basic.pebAddress) + kGdiTableField, &table, sizeof(table),
                           &got) ||
        !table) {
        return types;
    }
    std::vector<unsigned char> entries(kGdiEntries * kGdiEntrySize);
    // A partial copy is refused, since the entries left at zero would pass for free ones and lower
    // the count.
    if (!ReadProcessMemory(handle_, table, entries.data(), entries.size(), &got) || got != entries.size()) return types;
    for (size_t i = 0; i < kGdiEntries; ++i) {
        const unsigned char type = entries[i * kGdiEntrySize + kGdiTypeOffset];
        if (type != 0) types.push_back(type);
    }
    return types;
}

long long Process::GdiTableEntries() const
{
    if (!handle_) return -1;
    const std::vector<unsigned char> types = GdiTableTypes();
    // A live process always has some: none means the table was not read.
    return types.empty() ? -1 : static_cast<long long>(types.size());
}

// Lists type and number, so 12 entries of type 4 and 3 of type 10 give "4:12 10:3".
std::string Process::GdiTypes() const
{
    int counts[256] = {};
    for (unsigned char type : GdiTableTypes()) ++counts[type];
    std::string text;
    for (int type = 1; type < 256; ++type) {
        if (counts[type]) text += (text.empty() ? "" : " ") + std::to_string(type) + ":" + std::to_string(counts[type]);
    }
    return text;
}

Reading Process::Read() const
{
    Reading reading;
    // Set first, so that a source that fails or is skipped below shows as -1 and not as a count of
    // 0.
    for (long long& value : reading.value) value = -1;
    if (!handle_) return reading;
    PROCESS_MEMORY_COUNTERS_EX memory = {};
    // The extended size has to be given here and in the call, or PrivateUsage is not filled in.
    memory.cb = sizeof(memory);
    if (GetProcessMemoryInfo(handle_, reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&memory), sizeof(memory))) {
        reading.value[PrivateBytes] = static_cast<long long>(memory.PrivateUsage / 1024);
        reading.value[WorkingSet] = static_cast<long long>(memory.WorkingSetSize / 1024);
    }
    DWORD handles = 0;
    if (GetProcessHandleCount(handle_, &handles)) reading.value[HandleCount] = handles;
    // GetGuiResources answers 0 both on failure and for no objects, so a 0 here does not prove
    // that there are none.
    reading.value[GdiObjects] = GetGuiResources(handle_, GR_GDIOBJECTS);
    reading.value[UserObjects] = GetGuiResources(handle_, GR_USEROBJECTS);
    reading.value[LinuxPrivateDirty] = LinuxPrivateDirtyKb(linuxId_);
    reading.value[HandleTable] = HandleTableEntries(id_);
    // The table is read in Wine's layout: only where the Windows call is blind.
    if (reading.value[GdiObjects] == 0) reading.value[GdiTable] = GdiTableEntries();
    WindowCount windows = {id_, 0};
    EnumWindows(CountTopLevel, reinterpret_cast<LPARAM>(&windows));
    reading.value[Windows] = windows.count;
    return reading;
}

std::string Table(const char* const* headings, const Reading* readings, size_t count)
{
    char line[256];
    snprintf(line, sizeof(line), "%-26s", "");
    std::string table = line;
    for (size_t i = 0; i < count; ++i) {
        snprintf(line, sizeof(line), " %14s", headings[i]);
        table += line;
    }
    table += "\n";
    // One row per counter and one column per reading, so headings and readings must both hold
    // count elements; a -1 is printed as it is.
    for (int c = 0; c < kCount; ++c) {
        snprintf(line, sizeof(line), "%-26s", kInfo[c].name);
        table += line;
        for (size_t i = 0; i < count; ++i) {
            snprintf(line, sizeof(line), " %14lld", readings[i].value[c]);
            table += line;
        }
        table += "\n";
    }
    return table;
}

}  // namespace ProcessCounters

#pragma once
#include <windows.h>
#include <string>
#include <vector>

// What a long run must not let grow in another process, each read in two ways:
// the Windows call a person would use, and a second source that works under
// Wine, where some of the Windows calls answer 0 for every process.
namespace ProcessCounters {

enum Counter {
    // The Windows calls.
    PrivateBytes,       // GetProcessMemoryInfo: PrivateUsage, in KB
    WorkingSet,         // GetProcessMemoryInfo: WorkingSetSize, in KB (shared pages too)
    HandleCount,        // GetProcessHandleCount
    GdiObjects,         // GetGuiResources(GR_GDIOBJECTS)
    UserObjects,        // GetGuiResources(GR_USEROBJECTS)
    // The second sources.
    LinuxPrivateDirty,  // the Wine process's private dirty and swapped memory, in KB (/proc/<pid>/smaps_rollup)
    HandleTable,        // the process's entries in the system handle table (NtQuerySystemInformation)
    GdiTable,           // live entries of the process's GDI handle table (its PEB), Wine's layout;
                        // read only where GetGuiResources answers 0
    Windows,            // the process's windows, top-level and child, hidden ones included
    kCount
};

// What a counter counts: the soak wants each kind flat.
enum Kind { Memory, Handles, Gdi, User };

struct Info {
    const char* name;
    Kind kind;
    bool windowsCall;
    // How far a reading may wander in a run that leaks nothing.
    long long tolerance;
};
const Info& Describe(Counter counter);

struct Reading {
    // -1: could not be read (the second source is missing, the process ended).
    long long value[kCount];
};

// The counters of one running process of this Wine prefix (or this Windows).
class Process {
public:
    // exeName: the executable's file name, by which its Linux process is found.
    Process(DWORD processId, const std::string& exeName);
    ~Process();
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;

    bool Opened() const { return handle_ != nullptr; }
    // The Linux process id of the Wine process that runs it; 0 when none was found.
    int LinuxId() const { return linuxId_; }
    Reading Read() const;
    // The live entries of the GDI handle table by object type ("5:30 16:2 ..."), to tell
    // which kind of object grows.
    std::string GdiTypes() const;

private:
    // The live entries' type bytes; empty when the table cannot be read.
    std::vector<unsigned char> GdiTableTypes() const;
    long long GdiTableEntries() const;

    DWORD id_;
    HANDLE handle_;
    int linuxId_;
};

// The Linux process id of the process of this Wine prefix that runs the executable; 0 when
// there is none or more than one. Found by its name and the prefix in its environment.
int FindLinuxProcess(const std::string& exeName);
// The private dirty and swapped memory of a Linux process in KB; -1 when it cannot be read.
long long LinuxPrivateDirtyKb(int linuxId);
// The same of this process.
long long OwnPrivateDirtyKb();

// One line per counter: "name  first  second ... " for a table of readings.
std::string Table(const char* const* headings, const Reading* readings, size_t count);

}  // namespace ProcessCounters

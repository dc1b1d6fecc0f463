// taskvue.dll against real processes, and how it is exported and imported.
#include <gtest/gtest.h>
#include <windows.h>
#include <cstring>
#include <set>
#include <string>
#include "ChildProcess.h"
#include "ScratchFolder.h"
#include "StandinLogFile.h"
#include "taskvue.h"

namespace {

// The null module handle means the running program itself; if the call fails, the text is empty.
std::string OwnPath()
{
    char path[MAX_PATH] = "";
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    return path;
}

// A loaded image lies in memory at its virtual addresses and its handle is its base, so base plus
// rva reaches the data without any file offset; rva 0 is the DOS header.
template <typename T>
const T* At(HMODULE module, DWORD rva)
{
    return reinterpret_cast<const T*>(reinterpret_cast<const BYTE*>(module) + rva);
}

const IMAGE_DATA_DIRECTORY& Directory(HMODULE module, int entry)
{
    const IMAGE_DOS_HEADER* dos = At<IMAGE_DOS_HEADER>(module, 0);
    // The headers of this build's own width: PE32 on i686, PE32+ on x86_64.
    return At<IMAGE_NT_HEADERS>(module, dos->e_lfanew)->OptionalHeader.DataDirectory[entry];
}

TEST(Taskvue, ExportsTwoFunctionsByOrdinalOnly)
{
    // This finds the library only because the program's own imports have already loaded it; the
    // call adds no reference, so nothing is freed.
    HMODULE library = GetModuleHandleA("taskvue.dll");
    ASSERT_NE(nullptr, library);
    const IMAGE_EXPORT_DIRECTORY* exports =
        At<IMAGE_EXPORT_DIRECTORY>(library, Directory(library, IMAGE_DIRECTORY_ENTRY_EXPORT).VirtualAddress);
    // With no names there is only lookup by ordinal, and two functions from base 1 are ordinals 1
    // and 2.
    EXPECT_EQ(0u, exports->NumberOfNames);
    EXPECT_EQ(2u, exports->NumberOfFunctions);
    EXPECT_EQ(1u, exports->Base);

    // The casts check nothing, so these signatures must be changed together with the library's.
    typedef int(__cdecl * PathFunction)(unsigned long, char*);
    typedef int(__cdecl * FindFunction)(const char*);
    PathFunction processPath = reinterpret_cast<PathFunction>(GetProcAddress(library, MAKEINTRESOURCEA(1)));
    FindFunction findProcess = reinterpret_cast<FindFunction>(GetProcAddress(library, MAKEINTRESOURCEA(2)));
    ASSERT_NE(nullptr, processPath);
    ASSERT_NE(nullptr, findProcess);
    char path[MAX_PATH] = {};
    EXPECT_EQ(1, processPath(GetCurrentProcessId(), path));
    EXPECT_EQ(0, lstrcmpiA(OwnPath().c_str(), path)) << path;
    EXPECT_EQ(static_cast<int>(GetCurrentProcessId()), findProcess("replacer_unit_tests.exe"));
}

TEST(Taskvue, ProgramsBindItByOrdinal)
{
    HMODULE program = GetModuleHandleA(nullptr);
    const IMAGE_IMPORT_DESCRIPTOR* import =
        At<IMAGE_IMPORT_DESCRIPTOR>(program, Directory(program, IMAGE_DIRECTORY_ENTRY_IMPORT).VirtualAddress);
    std::set<DWORD> ordinals;
    bool found = false;
    // A descriptor whose Name is zero ends the table.
    for (; import->Name != 0; ++import) {
        if (lstrcmpiA(At<char>(program, import->Name), "taskvue.dll") != 0)
            continue;
        found = true;
        // Loading overwrites the FirstThunk table with function addresses, so the ordinals are
        // read from OriginalFirstThunk where the image has it.
        const DWORD lookup = import->OriginalFirstThunk != 0 ? import->OriginalFirstThunk : import->FirstThunk;
        for (const IMAGE_THUNK_DATA* thunk = At<IMAGE_THUNK_DATA>(program, lookup); thunk->u1.Ordinal != 0;
             ++thunk) {
            // The top bit marks an import by ordinal and the low 16 bits hold it: on i686,
            // 0x80000002 is ordinal 2.
            EXPECT_TRUE(IMAGE_SNAP_BY_ORDINAL(thunk->u1.Ordinal)) << "import by name";
            ordinals.insert(static_cast<DWORD>(IMAGE_ORDINAL(thunk->u1.Ordinal)));
        }
    }
    EXPECT_TRUE(found);
    EXPECT_EQ((std::set<DWORD>{1, 2}), ordinals);
}

TEST(Taskvue, FindsRunningProgramsAndTheirFullPaths)
{
    ScratchFolder scratch("taskvue");
    // The process id keeps programs of other runs from matching, and the mixed case gives the
    // search below something to ignore.
    const std::string name = "Tv_Probe_" + std::to_string(GetCurrentProcessId()) + ".Exe";
    ASSERT_TRUE(scratch.CopyFromBuild("standin_module.exe", name));
    ChildProcess child;
    ASSERT_TRUE(child.Start(scratch.File(name), ""));
    // Waits for the start entry, so that the program is running before it is looked up.
    ASSERT_TRUE(StandinLogFile(scratch.File("modules.log")).WaitFor(
        "tv_probe_" + std::to_string(GetCurrentProcessId()) + ".exe", "start"));

    char path[MAX_PATH];
    // Without a zero byte anywhere in the buffer, the comparison holds only if the call ends the
    // path itself.
    std::memset(path, 'x', sizeof(path));
    EXPECT_EQ(1, TaskvueProcessPath(child.Id(), path));
    EXPECT_EQ(0, lstrcmpiA(scratch.File(name).c_str(), path)) << path;

    std::string upper = name;
    for (char& ch : upper)
        ch = static_cast<char>(toupper(static_cast<unsigned char>(ch)));
    EXPECT_EQ(static_cast<int>(child.Id()), TaskvueFindProcess(upper.c_str()));
    // Only the file name is compared, never a path.
    EXPECT_EQ(-1, TaskvueFindProcess(scratch.File(name).c_str()));

    child.Kill();
    EXPECT_EQ(-1, TaskvueFindProcess(name.c_str()));
    // The buffer still holds the path found earlier, so the empty text shows that a failed call
    // clears it.
    EXPECT_EQ(0, TaskvueProcessPath(child.Id(), path));
    EXPECT_STREQ("", path);
}

TEST(Taskvue, RefusesWhatNamesNoProcess)
{
    char path[MAX_PATH] = "stale";
    EXPECT_EQ(0, TaskvueProcessPath(0x7FFFFFF0, path));
    EXPECT_STREQ("", path);
    EXPECT_EQ(0, TaskvueProcessPath(GetCurrentProcessId(), nullptr));
    EXPECT_EQ(-1, TaskvueFindProcess(""));
    EXPECT_EQ(-1, TaskvueFindProcess(nullptr));
    EXPECT_EQ(-1, TaskvueFindProcess("no-such-program-here.exe"));
}

}  // namespace

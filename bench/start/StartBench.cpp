// start_bench.exe <program folder> [console|steps]: start-up time and private
// memory of the programs of a staged program folder, each against the bare
// dialog program that lies beside this benchmark. With "console" the console is
// measured too, against the start reference beside this benchmark as well;
// "steps" measures only the console's start steps against the reference's. The
// suite's services must be running for both.
// start_bench.exe --wait-shown <exe>: waits until a process of that name shows a
// main window, for the script that reads the idle console's CPU time.
// start_bench.exe --windows <exe>: prints the windows of a running process of
// that name, one a line, as the start reference is compared with them.
#include <windows.h>
#include <tlhelp32.h>
#include <cstdio>
#include <cstring>
#include <string>
#include "FigureRecord.h"
#include "ProgramFigures.h"
#include "Stopwatch.h"
#include "WatchedProcess.h"
#include "WindowTree.h"

namespace {

std::string FolderOfThisProgram()
{
    char path[MAX_PATH] = "";
    const DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string folder(path, length < MAX_PATH ? length : 0);
    return folder.substr(0, folder.find_last_of('\\') + 1);
}

std::string WithBackslash(std::string folder)
{
    if (!folder.empty() && folder.back() != '\\' && folder.back() != '/')
        folder += '\\';
    return folder;
}

DWORD ProcessNamed(const char* exe)
{
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE)
        return 0;
    DWORD found = 0;
    PROCESSENTRY32 entry = {};
    entry.dwSize = sizeof(entry);
    for (BOOL more = Process32First(snapshot, &entry); more && !found; more = Process32Next(snapshot, &entry)) {
        if (lstrcmpiA(entry.szExeFile, exe) == 0)
            found = entry.th32ProcessID;
    }
    CloseHandle(snapshot);
    return found;
}

int PrintWindows(const char* exe)
{
    const DWORD process = ProcessNamed(exe);
    if (process == 0)
        return 1;
    for (const WindowTree::Entry& entry : WindowTree::OfProcess(process))
        std::printf("%s\n", WindowTree::Describe(entry).c_str());
    return 0;
}

bool ShowsMainWindow(const char* exe)
{
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE)
        return false;
    bool shown = false;
    PROCESSENTRY32 entry = {};
    entry.dwSize = sizeof(entry);
    for (BOOL more = Process32First(snapshot, &entry); more && !shown; more = Process32Next(snapshot, &entry)) {
        shown = lstrcmpiA(entry.szExeFile, exe) == 0 &&
                WatchedProcess::TopLevelWindow(entry.th32ProcessID, true, ProgramFigures::kMainWindowMinWidth) != nullptr;
    }
    CloseHandle(snapshot);
    return shown;
}

int WaitShown(const char* exe)
{
    for (Stopwatch waited; waited.ElapsedMs() < 30000.0; Sleep(50)) {
        if (ShowsMainWindow(exe))
            return 0;
    }
    return 1;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && std::strcmp(argv[1], "--wait-shown") == 0)
        return WaitShown(argv[2]);
    if (argc == 3 && std::strcmp(argv[1], "--windows") == 0)
        return PrintWindows(argv[2]);
    if (argc < 2) {
        FigureRecord::PrintMissing("program start and memory figures", "no program folder given");
        return 1;
    }
    const bool withConsole = argc > 2 && std::strcmp(argv[2], "console") == 0;
    const bool stepsOnly = argc > 2 && std::strcmp(argv[2], "steps") == 0;
    ProgramFigures figures(WithBackslash(argv[1]), FolderOfThisProgram() + "bench_bare_dialog.exe",
                           FolderOfThisProgram() + "bench_start_reference.exe");
    if (stepsOnly) {
        figures.ConsoleStartBreakdown();
        return 0;
    }
    figures.CheckMemoryReading();
    if (withConsole) {
        figures.ConsoleStartAndMemory();
        figures.ConsoleStartBreakdown();
    }
    figures.ProgramMemory("fernix.exe", "", false);
    figures.ProgramMemory("pellow.exe", "", false);
    figures.ProgramMemory("ombrix.exe", "", true);
    return 0;
}

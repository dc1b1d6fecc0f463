// start_bench.exe <program folder> [console]: start-up time and private memory of
// the programs of a staged program folder, each against the bare dialog program
// that lies beside this benchmark. With "console" the console is measured too;
// the suite's services must then be running.
// start_bench.exe --wait-shown <exe>: waits until a process of that name shows a
// main window, for the script that reads the idle console's CPU time.
#include <windows.h>
#include <tlhelp32.h>
#include <cstring>
#include <string>
#include "FigureRecord.h"
#include "ProgramFigures.h"
#include "Stopwatch.h"
#include "WatchedProcess.h"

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
    if (argc < 2) {
        FigureRecord::PrintMissing("program start and memory figures", "no program folder given");
        return 1;
    }
    const bool withConsole = argc > 2 && std::strcmp(argv[2], "console") == 0;
    ProgramFigures figures(WithBackslash(argv[1]), FolderOfThisProgram() + "bench_bare_dialog.exe");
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

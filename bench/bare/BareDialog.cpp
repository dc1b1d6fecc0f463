// bench_bare_dialog.exe: a plain dialog of the console's size, what the start and
// memory figures compare the programs with. It registers the common controls as
// every program of the suite does at its start, so the comparison holds the same
// system libraries on both sides and measures what is the suite's own.
// "/alloc:<MB>" first allocates and touches that much private memory, so a run
// can show that the memory reading sees it. "/counter" writes to the standard
// output the performance counter read while the runtime started, as the
// console's start trace does. Ends on WM_CLOSE.
#include <windows.h>
#include <commctrl.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>
#include "resource.h"

namespace {

// Read while the runtime starts, when every module the program imports has loaded.
double CounterNow()
{
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    return static_cast<double>(now.QuadPart);
}
const double modulesLoaded = CounterNow();

void WriteCounter()
{
    char line[64];
    const int length = std::snprintf(line, sizeof line, "modules loaded at %.0f\n", modulesLoaded);
    DWORD written = 0;
    if (length > 0)
        WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), line, static_cast<DWORD>(length), &written, nullptr);
}

INT_PTR CALLBACK BareDialogProc(HWND dialog, UINT message, WPARAM, LPARAM)
{
    if (message == WM_INITDIALOG)
        return TRUE;
    if (message == WM_CLOSE) {
        EndDialog(dialog, IDCANCEL);
        return TRUE;
    }
    return FALSE;
}

size_t AllocationBytes(const char* commandLine)
{
    const char* option = std::strstr(commandLine, "/alloc:");
    if (option == nullptr)
        return 0;
    const long megabytes = std::strtol(option + 7, nullptr, 10);
    return megabytes > 0 && megabytes <= 512 ? static_cast<size_t>(megabytes) << 20 : 0;
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR commandLine, int)
{
    // Every page written, so it counts as private memory.
    if (std::strstr(commandLine, "/counter") != nullptr)
        WriteCounter();
    INITCOMMONCONTROLSEX controls = {sizeof(controls), ICC_WIN95_CLASSES};
    InitCommonControlsEx(&controls);
    std::vector<char> ballast(AllocationBytes(commandLine), '\1');
    const INT_PTR result = DialogBoxParamA(instance, MAKEINTRESOURCEA(IDD_BARE), nullptr, BareDialogProc, 0);
    return ballast.empty() || ballast.back() == '\1' ? static_cast<int>(result) : 1;
}

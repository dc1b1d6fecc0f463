/*
 * Starts a program and watches it from outside by polling its top-level windows and its process
 * handle. Start fills info_ and started_, on which the waits, the memory query and Close then
 * work. Kill ends the process, closes both handles and clears info_, so a null hProcess means that
 * no process is held. Windows are found through EnumWindows callbacks that compare the owning
 * process id.
 */
#include "WatchedProcess.h"
#include <vector>
#include "Stopwatch.h"

namespace {

// The layout of PROCESS_MEMORY_COUNTERS_EX, which the old-Windows headers of
// this build do not declare; GetProcessMemoryInfo fills it when cb says so.
struct MemoryCounters {
    DWORD cb;
    DWORD PageFaultCount;
    SIZE_T PeakWorkingSetSize;
    SIZE_T WorkingSetSize;
    SIZE_T QuotaPeakPagedPoolUsage;
    SIZE_T QuotaPagedPoolUsage;
    SIZE_T QuotaPeakNonPagedPoolUsage;
    SIZE_T QuotaNonPagedPoolUsage;
    SIZE_T PagefileUsage;
    SIZE_T PeakPagefileUsage;
    SIZE_T PrivateUsage;
};

using GetProcessMemoryInfoFunction = BOOL(WINAPI*)(HANDLE, MemoryCounters*, DWORD);

GetProcessMemoryInfoFunction FindMemoryInfo()
{
    // Never freed, because the returned function pointer leads into this library.
    HMODULE psapi = LoadLibraryA("psapi.dll");
    if (psapi == nullptr)
        return nullptr;
    return reinterpret_cast<GetProcessMemoryInfoFunction>(
        reinterpret_cast<void*>(GetProcAddress(psapi, "GetProcessMemoryInfo")));
}

// Handed to MatchWindow through the LPARAM of EnumWindows: three conditions and the answer, which
// stays null when no window meets them.
struct WindowSearch {
    DWORD processId;
    bool visibleOnly;
    int minWidth;
    HWND found;
};

BOOL CALLBACK MatchWindow(HWND window, LPARAM parameter)
{
    WindowSearch* search = reinterpret_cast<WindowSearch*>(parameter);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner != search->processId)
        return TRUE;
    if (search->visibleOnly && !IsWindowVisible(window))
        return TRUE;
    RECT frame;
    // A minWidth of 0 skips the size test; otherwise a window whose rectangle cannot be read
    // counts as too narrow.
    if (search->minWidth > 0 && (!GetWindowRect(window, &frame) || frame.right - frame.left < search->minWidth))
        return TRUE;
    search->found = window;
    // FALSE ends the enumeration, so the first match is the one answered.
    return FALSE;
}

BOOL CALLBACK CloseWindowOf(HWND window, LPARAM parameter)
{
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner == static_cast<DWORD>(parameter))
        PostMessageA(window, WM_CLOSE, 0, 0);
    return TRUE;
}

// Short enough not to blur a start of a few hundred milliseconds, long enough
// not to take a core from the program being watched.
const DWORD kPollMs = 2;

}  // namespace

WatchedProcess::~WatchedProcess()
{
    Kill();
}

bool WatchedProcess::Start(const std::string& program, const std::string& arguments)
{
    return Start(program, arguments, nullptr);
}

bool WatchedProcess::Start(const std::string& program, const std::string& arguments, HANDLE output)
{
    // One object holds one pair of handles, so a process from an earlier Start is ended before
    // they are overwritten.
    Kill();
    std::string folder = program;
    const std::string::size_type slash = folder.find_last_of("\\/");
    // "bin\tool.exe" gives "bin"; a bare "tool.exe" gives the current folder.
    folder = slash == std::string::npos ? std::string(".") : folder.substr(0, slash);
    std::string line = "\"" + program + "\"";
    if (!arguments.empty())
        line += " " + arguments;
    // CreateProcessA takes the command line as a writable, null-terminated buffer, hence the copy.
    std::vector<char> commandLine(line.begin(), line.end());
    commandLine.push_back('\0');
    STARTUPINFOA startup = {};
    startup.cb = sizeof(startup);
    if (output != nullptr) {
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdOutput = output;
        startup.hStdError = output;
    }
    QueryPerformanceCounter(&started_);
    // Handles are inherited only when an output is given; without inheritance the child could not
    // use it.
    if (!CreateProcessA(program.c_str(), commandLine.data(), nullptr, nullptr, output != nullptr, 0, nullptr,
                        folder.c_str(), &startup, &info_)) {
        // Null handles again, so that the other methods see that no process is held.
        info_ = PROCESS_INFORMATION();
        return false;
    }
    return true;
}

double WatchedProcess::WaitVisible(int minWidth, DWORD timeoutMs)
{
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    Stopwatch waited;
    while (waited.ElapsedMs() < timeoutMs) {
        if (TopLevelWindow(info_.dwProcessId, true, minWidth) != nullptr) {
            LARGE_INTEGER now;
            QueryPerformanceCounter(&now);
            // Counted from Start, while the timeout counts from this call: called 500 ms after the
            // start with a timeout of 300, a window found 100 ms later answers 600.
            return static_cast<double>(now.QuadPart - started_.QuadPart) * 1000.0 /
                   static_cast<double>(frequency.QuadPart);
        }
        // Asked after the window search, so a process that has ended stops the wait at once
        // instead of using up the timeout.
        if (!Running())
            return -1.0;
        Sleep(kPollMs);
    }
    return -1.0;
}

HWND WatchedProcess::WaitWindow(DWORD timeoutMs)
{
    Stopwatch waited;
    while (waited.ElapsedMs() < timeoutMs) {
        HWND window = TopLevelWindow(info_.dwProcessId, false, 0);
        if (window != nullptr || !Running())
            return window;
        // No time is measured here, so a coarser poll of 10 ms is enough.
        Sleep(kPollMs * 5);
    }
    return nullptr;
}

bool WatchedProcess::WaitIdle(DWORD timeoutMs)
{
    // WaitForInputIdle answers 0 only when the process became idle; a timeout or an error gives
    // false.
    return info_.hProcess != nullptr && WaitForInputIdle(info_.hProcess, timeoutMs) == 0;
}

double WatchedProcess::PrivateBytes() const
{
    return info_.hProcess != nullptr ? PrivateBytesOf(info_.hProcess) : -1.0;
}

double WatchedProcess::PrivateBytesOf(HANDLE process)
{
    // Looked up at the first call and kept, a failed lookup included.
    static const GetProcessMemoryInfoFunction memoryInfo = FindMemoryInfo();
    MemoryCounters counters = {};
    counters.cb = sizeof(counters);
    if (memoryInfo == nullptr || !memoryInfo(process, &counters, sizeof(counters)))
        return -1.0;
    // Windows counts private bytes in both; Wine leaves PrivateUsage at 0 and
    // reports the Linux process's anonymous memory as PagefileUsage.
    return static_cast<double>(counters.PrivateUsage != 0 ? counters.PrivateUsage : counters.PagefileUsage);
}

HWND WatchedProcess::TopLevelWindow(DWORD processId, bool visibleOnly, int minWidth)
{
    WindowSearch search = {processId, visibleOnly, minWidth, nullptr};
    EnumWindows(MatchWindow, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

bool WatchedProcess::Close(DWORD timeoutMs)
{
    if (!Running())
        return true;
    EnumWindows(CloseWindowOf, static_cast<LPARAM>(info_.dwProcessId));
    // A program may ignore or refuse the request; it is then left running and the answer is false
    // after the timeout.
    return WaitEnd(timeoutMs);
}

bool WatchedProcess::WaitEnd(DWORD timeoutMs)
{
    // Without a process there is nothing to wait for, which counts as ended.
    return info_.hProcess == nullptr || WaitForSingleObject(info_.hProcess, timeoutMs) == WAIT_OBJECT_0;
}

bool WatchedProcess::ExitCode(DWORD* code) const
{
    // Running is asked first because GetExitCodeProcess also succeeds for a living process, with
    // STILL_ACTIVE as the code.
    return info_.hProcess != nullptr && !Running() && GetExitCodeProcess(info_.hProcess, code) != FALSE;
}

bool WatchedProcess::Running() const
{
    // A wait of zero length only asks for the state: the handle is signalled once the process has
    // ended.
    return info_.hProcess != nullptr && WaitForSingleObject(info_.hProcess, 0) == WAIT_TIMEOUT;
}

void WatchedProcess::Kill()
{
    if (info_.hProcess == nullptr)
        return;
    if (Running()) {
        TerminateProcess(info_.hProcess, 1);
        // TerminateProcess returns before the process is gone, so its end is awaited, for 5
        // seconds at most.
        WaitForSingleObject(info_.hProcess, 5000);
    }
    CloseHandle(info_.hThread);
    CloseHandle(info_.hProcess);
    // Makes a second Kill, such as the destructor's, return early instead of closing the handles
    // twice.
    info_ = PROCESS_INFORMATION();
}

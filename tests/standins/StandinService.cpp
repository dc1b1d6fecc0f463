// standin_service.exe plays one of the suite's service processes. Copies under
// other names (svc_a.exe, svc_b.exe) are separate services: the stop event
// carries the executable's name.
//   no argument or "start": runs as the service until a "stop" run ends it,
//   announcing meanwhile through the services' shared record that the suite's
//   services are up (tethra.dll connects only while one runs);
//   "stop": tells the running copies of the same name to end and waits until
//   their processes are gone.
// Every run appends its events to "services.log" beside the executable.
#include <windows.h>
#include <tlhelp32.h>
#include <cctype>
#include <cstring>
#include <string>
#include <vector>
#include "ServiceLinkView.h"
#include "StandinCommandLine.h"
#include "StandinLog.h"

namespace {

const DWORD kStopWaitMs = 10000;

std::string Lower(std::string text)
{
    for (char& ch : text)
        ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return text;
}

// The other running processes of this executable name, opened for waiting.
std::vector<HANDLE> OpenServiceProcesses(const std::string& exeName)
{
    std::vector<HANDLE> processes;
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE)
        return processes;
    PROCESSENTRY32 entry = {};
    entry.dwSize = sizeof(entry);
    for (BOOL more = Process32First(snapshot, &entry); more; more = Process32Next(snapshot, &entry)) {
        const char* slash = std::strrchr(entry.szExeFile, '\\');
        const char* name = slash != nullptr ? slash + 1 : entry.szExeFile;
        if (entry.th32ProcessID == GetCurrentProcessId() || lstrcmpiA(name, exeName.c_str()) != 0)
            continue;
        HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, entry.th32ProcessID);
        if (process != nullptr)
            processes.push_back(process);
    }
    CloseHandle(snapshot);
    return processes;
}

int RunService(const StandinLog& log, const std::string& stopName)
{
    HANDLE stop = CreateEventA(nullptr, TRUE, FALSE, stopName.c_str());
    if (stop == nullptr) {
        log.Write("failed");
        return 1;
    }
    // A stop run that is still ending the previous copy may have left it set.
    ResetEvent(stop);
    ServiceLinkView link;
    if (link.Create())
        InterlockedIncrement(&link.Record()->servicesRunning);
    // Logged once the stop event exists and the services are announced, so a
    // test that saw this line can stop it and connect to it.
    log.WriteAtCreation("start");
    WaitForSingleObject(stop, INFINITE);
    if (link.Record() != nullptr)
        InterlockedDecrement(&link.Record()->servicesRunning);
    log.Write("end");
    CloseHandle(stop);
    return 0;
}

int StopService(const StandinLog& log, const std::string& stopName)
{
    log.Write("stop");
    HANDLE stop = OpenEventA(EVENT_MODIFY_STATE, FALSE, stopName.c_str());
    if (stop == nullptr)
        return 1;
    const std::vector<HANDLE> processes = OpenServiceProcesses(log.ExeName());
    SetEvent(stop);
    CloseHandle(stop);
    const DWORD start = GetTickCount();
    for (HANDLE process : processes) {
        const DWORD elapsed = GetTickCount() - start;
        WaitForSingleObject(process, elapsed < kStopWaitMs ? kStopWaitMs - elapsed : 0);
        CloseHandle(process);
    }
    return 0;
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
    const StandinLog log("services.log");
    const std::vector<std::string> arguments = StandinCommandLine::Arguments();
    const std::string command = arguments.empty() ? std::string("start") : Lower(arguments[0]);
    const std::string stopName = "HaldrexStandinService.stop." + log.ExeName();
    if (command == "start")
        return RunService(log, stopName);
    if (command == "stop")
        return StopService(log, stopName);
    log.Write("unknown");
    return 2;
}

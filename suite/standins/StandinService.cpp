// standin_service.exe plays one of the suite's service processes. Copies under
// other names (svc_a.exe, svc_b.exe) are separate services: the named objects
// carry the executable's name.
//   no argument or "start": runs as the service until a "stop" run ends it;
//   "stop": tells the running copy of the same name to end and waits for it.
// Every run appends its events to "services.log" beside the executable.
#include <windows.h>
#include <cctype>
#include <string>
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

int RunService(const StandinLog& log, const std::string& stopName, const std::string& runningName)
{
    // Held while the service runs, so a stop run can wait for the end.
    HANDLE running = CreateMutexA(nullptr, TRUE, runningName.c_str());
    HANDLE stop = CreateEventA(nullptr, FALSE, FALSE, stopName.c_str());
    if (stop == nullptr) {
        log.Write("failed");
        if (running != nullptr)
            CloseHandle(running);
        return 1;
    }
    // Logged once the stop event exists, so a test that saw this line can stop it.
    log.Write("start");
    WaitForSingleObject(stop, INFINITE);
    log.Write("end");
    CloseHandle(stop);
    if (running != nullptr) {
        ReleaseMutex(running);
        CloseHandle(running);
    }
    return 0;
}

int StopService(const StandinLog& log, const std::string& stopName, const std::string& runningName)
{
    log.Write("stop");
    HANDLE stop = OpenEventA(EVENT_MODIFY_STATE, FALSE, stopName.c_str());
    if (stop == nullptr)
        return 1;
    HANDLE running = OpenMutexA(SYNCHRONIZE, FALSE, runningName.c_str());
    SetEvent(stop);
    CloseHandle(stop);
    if (running != nullptr) {
        const DWORD wait = WaitForSingleObject(running, kStopWaitMs);
        if (wait == WAIT_OBJECT_0 || wait == WAIT_ABANDONED)
            ReleaseMutex(running);
        CloseHandle(running);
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
    const std::string runningName = "HaldrexStandinService.running." + log.ExeName();
    if (command == "start")
        return RunService(log, stopName, runningName);
    if (command == "stop")
        return StopService(log, stopName, runningName);
    log.Write("unknown");
    return 2;
}

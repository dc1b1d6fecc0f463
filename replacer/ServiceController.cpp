/*
 * Stops the services listed in the settings by running their own executables, and starts them
 * again from the list of paths kept in between. StopServices empties that list and puts each newly
 * found service at its front; StartServices consumes it from the front, which reverses the stop
 * order. Both directions check the path against the product folders before launching. StartService
 * does not touch the list, so it can also be called alone with a path from elsewhere.
 */
#include "ServiceController.h"
#include <windows.h>
#include <cstdio>
#include <cstring>
#include "ProfileFile.h"
#include "ProgramLauncher.h"
#include "ReplacerPath.h"
#include "TraceLog.h"
#include "taskvue.h"

namespace {

const size_t kMaxPath = ReplacerPath::kMaxPath;

}  // namespace

ServiceController::ServiceController(const ReplacerTimings& timings) : timings_(timings) {}

int ServiceController::StopServices(const ProfileFile* settings)
{
    stopped_.clear();
    for (int n = 0;; ++n) {
        char key[32];
        // Numbers are padded to four digits, so 7 is looked up as "Serv0007". A name that is too
        // long is skipped without ending the list; only a failed lookup does that.
        std::snprintf(key, sizeof(key), "Serv%04d", n);
        // One character more than a name may have, to see a value that is too long.
        char name[kMaxPath + 1] = {};
        if (ProfileFile::GetValue(settings, "Settings", key, name, sizeof(name), "%s") != 1)
            break;
        if (std::strlen(name) >= kMaxPath) {
            TraceLog::Write("FERNIX: %s too long, skipped", key);
            continue;
        }
        StopService(name);
    }
    return 1;
}

void ServiceController::StopService(const char* name)
{
    const int processId = TaskvueFindProcess(name);
    if (processId == -1)
        return;
    char path[kMaxPath] = {};
    if (TaskvueProcessPath(static_cast<unsigned long>(processId), path) != 1)
        return;
    path[kMaxPath - 1] = '\0';
    // What is run is the form that was checked, never the text the process reported.
    std::string checked;
    if (!folders_.Contain(path, &checked)) {
        TraceLog::Write("FERNIX: %s at \"%s\" is outside the product folders, not stopped", name, path);
        return;
    }
    // Noted before the launch and whatever its outcome, so a service whose stop run fails or
    // outlasts the wait is still given " start" later. The callback also comes first, so its owner
    // knows of the service before anything is stopped.
    stopped_.insert(stopped_.begin(), checked);
    if (beforeStop_)
        beforeStop_(checked);

    TraceLog::Write("FERNIX: stopping %s... wait max 30 seconds", name);
    ScopedHandle stopRun;
    if (ProgramLauncher::Start(checked.c_str(), " stop", &stopRun))
        WaitForSingleObject(stopRun.Get(), timings_.serviceStopWaitMs);
    TraceLog::Write("FERNIX: %s stopped", name);
}

int ServiceController::StartServices()
{
    // The entry is removed only after its start has been tried, so StoppedServices still lists it
    // meanwhile.
    while (!stopped_.empty()) {
        StartService(stopped_.front());
        stopped_.erase(stopped_.begin());
    }
    return 1;
}

void ServiceController::StartService(const std::string& path)
{
    if (path.empty() || path.size() >= kMaxPath)
        return;
    const size_t slash = path.find_last_of('\\');
    if (slash == std::string::npos)
        return;
    const std::string name = path.substr(slash + 1);
    // Checked again now: the file may have gone, or a folder on its way changed.
    std::string checked;
    if (!folders_.Contain(path, &checked) || !ProductFolders::IsFile(checked)) {
        TraceLog::Write("FERNIX: %s is missing or outside the product folders, not started", path.c_str());
        return;
    }

    TraceLog::Write("FERNIX: starting %s... wait max 30 seconds", name.c_str());
    ProgramLauncher::Start(checked.c_str(), " start");
    int polls = 0;
    // The pause follows each lookup even when the process was found, so polls is the number of
    // pauses made: found at the third lookup with a period of 100 ms, the trace reports 300. The
    // defaults of 300 polls and 100 ms give the 30 seconds, not counting the lookups themselves.
    while (polls < timings_.serviceStartPolls) {
        const int processId = TaskvueFindProcess(name.c_str());
        Sleep(timings_.serviceStartPollMs);
        ++polls;
        if (processId != -1)
            break;
    }
    TraceLog::Write("FERNIX: %s started after %d miliseconds", name.c_str(),
                    polls * static_cast<int>(timings_.serviceStartPollMs));
    Sleep(timings_.serviceStartPauseMs);
}

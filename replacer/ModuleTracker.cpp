#include "ModuleTracker.h"
#include "ProgramLauncher.h"
#include "ReplacerPath.h"
#include "ScopedHandle.h"
#include "TraceLog.h"
#include "taskvue.h"

void ModuleTracker::SetProductFolders(const std::vector<std::string>& folders) { folders_ = ProductFolders(folders); }

bool ModuleTracker::OnSignalIn(DWORD processId)
{
    char path[ReplacerPath::kMaxPath] = {};
    TaskvueProcessPath(processId, path);
    path[ReplacerPath::kMaxPath - 1] = '\0';
    ReplacerPath::ToLower(path);
    if (!folders_.Contain(path)) {
        TraceLog::Write("FERNIX: OnSignalIn: process %lu at \"%s\" is outside the product folders, not recorded",
                        processId, path);
        return false;
    }
    if (signalledCount_ >= kMaxSignalled) {
        TraceLog::Write("FERNIX: OnSignalIn: table full, process %lu not recorded", processId);
        return false;
    }
    TraceLog::Write("FERNIX: OnSignalIn: %s", path);
    restartList_.push_back(path);
    signalled_[signalledCount_] = processId;
    ++signalledCount_;
    return true;
}

bool ModuleTracker::AllDown() const
{
    for (int i = 0; i < signalledCount_; ++i) {
        // A process that cannot be opened counts as ended.
        ScopedHandle process(OpenProcess(PROCESS_QUERY_INFORMATION, FALSE, signalled_[i]));
        if (!process.IsValid())
            continue;
        DWORD exitCode = 0;
        if (GetExitCodeProcess(process.Get(), &exitCode) && exitCode == STILL_ACTIVE)
            return false;
    }
    return true;
}

ModuleTracker::RestartDecision ModuleTracker::Decide(const std::string& path) const
{
    if (ReplacerPath::IsNeverRestarted(path.c_str()))
        return RestartDecision::NeverRestarted;
    // Checked again now: the file may have gone, or a folder on its way changed.
    if (!folders_.Contain(path))
        return RestartDecision::OutsideFolders;
    if (!ProductFolders::IsFile(path))
        return RestartDecision::Missing;
    return RestartDecision::Restart;
}

bool ModuleTracker::MayRestart(const std::string& path) const
{
    switch (Decide(path)) {
    case RestartDecision::Restart:
        return true;
    case RestartDecision::OutsideFolders:
        TraceLog::Write("FERNIX: %s is outside the product folders, not restarted", path.c_str());
        return false;
    case RestartDecision::Missing:
        TraceLog::Write("FERNIX: %s does not exist, not restarted", path.c_str());
        return false;
    case RestartDecision::NeverRestarted:
    default:
        return false;
    }
}

int ModuleTracker::RestartModules() const
{
    int started = 0;
    for (const std::string& path : restartList_) {
        if (MayRestart(path) && RunProgram(path.c_str()))
            ++started;
    }
    return started;
}

bool ModuleTracker::RestartFirstModule() const
{
    if (restartList_.empty() || !MayRestart(restartList_.front()))
        return false;
    const BOOL result = RunProgram(restartList_.front().c_str());
    TraceLog::Write("FERNIX RunProgram[%s] returned %d", restartList_.front().c_str(), result);
    return result != FALSE;
}

BOOL ModuleTracker::RunProgram(const char* path)
{
    TraceLog::Write("FERNIX: RunProgram(%s)", path);
    return ProgramLauncher::Start(path, nullptr) ? TRUE : FALSE;
}

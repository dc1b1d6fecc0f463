#include "StoppedRecordKeeper.h"
#include "ModuleTracker.h"
#include "ProfileFile.h"
#include "ProgramLauncher.h"
#include "ReplacerPath.h"
#include "ScopedHandle.h"
#include "ServiceController.h"
#include "TraceLog.h"
#include "taskvue.h"

namespace {

// Adds the window's process once, however many windows it has. It returns TRUE in each case, since
// FALSE would end the enumeration early. A window that is already gone leaves the id at 0 and is
// passed over.
BOOL CALLBACK CollectProcess(HWND window, LPARAM collected)
{
    DWORD processId = 0;
    GetWindowThreadProcessId(window, &processId);
    auto ids = reinterpret_cast<std::vector<DWORD>*>(collected);
    if (processId != 0) {
        for (DWORD id : *ids) {
            if (id == processId)
                return TRUE;
        }
        ids->push_back(processId);
    }
    return TRUE;
}

RestartIdentity::Recorded Recorded(RestartIdentity::Way way)
{
    return way == RestartIdentity::Way::AsModuleToken ? RestartIdentity::Recorded::AsModuleToken
                                                      : RestartIdentity::Recorded::AsReplacer;
}

}  // namespace

StoppedRecordKeeper::StoppedRecordKeeper(ProfileFile* settings, DWORD moduleReadyMs)
    : settings_(settings), moduleReadyMs_(moduleReadyMs)
{
}

void StoppedRecordKeeper::Load(const std::vector<std::string>& folders)
{
    folders_ = ProductFolders(folders);
    earlier_ = StoppedRecord::Read(settings_);
    // What was just read counts as saved, so the file is not written again until the record
    // changes.
    saved_ = earlier_;
}

StoppedRecord StoppedRecordKeeper::Current() const
{
    // Earlier entries go in first. If A was left by an earlier run and B is stopped now, the
    // services read A, B and would start again as B, then A.
    StoppedRecord record = earlier_;
    record.Merge(stopped_);
    // If A, B and C got the signal and only B answered, all three stay recorded until the modules
    // are down, and then only B does, besides the earlier entries.
    if (!modulesDown_)
        record.Merge(signalled_);
    return record;
}

void StoppedRecordKeeper::Save()
{
    const StoppedRecord record = Current();
    if (settings_ == nullptr || record == saved_)
        return;
    // Written before the stop it announces: a run cut off after the stop
    // leaves the record behind on disk.
    if (!record.Write(settings_) || ProfileFile::Save(settings_) != 0)
        TraceLog::Write("FERNIX: the record of stopped programs could not be saved");
    saved_ = record;
}

// Looks up the file name alone, so the folder plays no part in the answer.
bool StoppedRecordKeeper::Runs(const std::string& path)
{
    const size_t slash = path.find_last_of('\\');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    return TaskvueFindProcess(name.c_str()) != -1;
}

std::string StoppedRecordKeeper::CheckedModulePath(DWORD processId, const ModuleTracker& modules)
{
    char path[ReplacerPath::kMaxPath] = {};
    if (TaskvueProcessPath(processId, path) != 1)
        return std::string();
    path[ReplacerPath::kMaxPath - 1] = '\0';
    // Recorded as checked: the canonical form with the stored names, never the
    // reported text (lower-casing that would also change a trail byte).
    std::string checked;
    return modules.Decide(path, &checked) == ModuleTracker::RestartDecision::Restart ? checked : std::string();
}

StoppedRecordKeeper::Outcome StoppedRecordKeeper::StartService(const std::string& path,
                                                               ServiceController& services) const
{
    // Started by the form that was checked, never by the recorded text.
    std::string checked;
    if (path.find_last_of('\\') == std::string::npos || !folders_.Contain(path, &checked)) {
        TraceLog::Write("FERNIX: recorded %s is outside the product folders, not started", path.c_str());
        return Outcome::Refused;
    }
    if (!ProductFolders::IsFile(checked))
        return Outcome::Missing;
    if (Runs(checked))
        return Outcome::Running;
    services.StartService(checked);
    return Outcome::Started;
}

StoppedRecordKeeper::Outcome StoppedRecordKeeper::StartModule(const std::string& path, const ModuleTracker& modules,
                                                              bool waitUntilReady) const
{
    std::string checked;
    switch (modules.Decide(path, &checked)) {
    case ModuleTracker::RestartDecision::Restart:
        break;
    case ModuleTracker::RestartDecision::Missing:
        return Outcome::Missing;
    default:
        TraceLog::Write("FERNIX: recorded %s is not started again", path.c_str());
        return Outcome::Refused;
    }
    if (Runs(checked))
        return Outcome::Running;
    TraceLog::Write("FERNIX: RunProgram(%s)", checked.c_str());
    ScopedHandle process;
    if (!ProgramLauncher::Start(checked.c_str(), nullptr, &process))
        return Outcome::Refused;
    if (waitUntilReady)
        WaitForInputIdle(process.Get(), moduleReadyMs_);
    return Outcome::Started;
}

void StoppedRecordKeeper::StartLeftStopped(ServiceController& services, const ModuleTracker& modules)
{
    if (earlier_.Empty())
        return;
    TraceLog::Write("FERNIX: an earlier run left %d services and %d modules stopped",
                    static_cast<int>(earlier_.Services().size()), static_cast<int>(earlier_.Modules().size()));
    for (const std::string& path : earlier_.ServicesInStartOrder()) {
        if (StartService(path, services) == Outcome::Missing)
            retry_.AddService(path);
    }
    // Tokens, and with them rights of one's own, exist on the NT family only.
    const bool systemHasTokens = (GetVersion() & 0x80000000u) == 0;
    for (size_t n = 0; n < earlier_.Modules().size(); ++n) {
        const std::string& path = earlier_.Modules()[n];
        const char* why = nullptr;
        if (!RestartIdentity::StartRecorded(earlier_.ModuleWay(n), systemHasTokens, &why)) {
            TraceLog::Write("FERNIX: recorded %s is not started, %s: left for its user's next log-on", path.c_str(),
                            why);
            continue;
        }
        if (StartModule(path, modules, true) == Outcome::Missing)
            retry_.AddModule(path, earlier_.ModuleWay(n));
    }
}

void StoppedRecordKeeper::NoteSignalled(HWND only, const ModuleTracker& modules)
{
    std::vector<DWORD> processes;
    if (only != nullptr)
        CollectProcess(only, reinterpret_cast<LPARAM>(&processes));
    else
        EnumWindows(CollectProcess, reinterpret_cast<LPARAM>(&processes));
    for (DWORD processId : processes) {
        if (processId == GetCurrentProcessId())
            continue;
        const std::string path = CheckedModulePath(processId, modules);
        if (!path.empty())
            signalled_.AddModule(path, Recorded(modules.WayOf(processId)));
    }
    Save();
}

void StoppedRecordKeeper::NoteAnswered(DWORD processId, const ModuleTracker& modules)
{
    const std::string path = CheckedModulePath(processId, modules);
    if (path.empty())
        return;
    stopped_.AddModule(path, Recorded(modules.WayOf(processId)));
    Save();
}

void StoppedRecordKeeper::OnModulesDown()
{
    // Nothing sets this back to false, so one keeper serves one round of signalling: programs
    // noted later by NoteSignalled would not show in Current.
    modulesDown_ = true;
    Save();
}

void StoppedRecordKeeper::NoteServiceStopping(const std::string& path)
{
    stopped_.AddService(path);
    Save();
}

void StoppedRecordKeeper::Finish(ServiceController& services, const ModuleTracker& modules)
{
    for (const std::string& path : retry_.ServicesInStartOrder()) {
        if (StartService(path, services) == Outcome::Missing)
            TraceLog::Write("FERNIX: recorded %s is missing, not started", path.c_str());
    }
    for (const std::string& path : retry_.Modules()) {
        // No signal follows these starts, so there is no need to wait for input.
        if (StartModule(path, modules, false) == Outcome::Missing)
            TraceLog::Write("FERNIX: recorded %s is missing, not started", path.c_str());
    }
    // Entries that are still missing have been logged and are dropped with the rest. The Save
    // below then finds an empty record and has the old keys emptied.
    earlier_ = StoppedRecord();
    retry_ = StoppedRecord();
    stopped_ = StoppedRecord();
    signalled_ = StoppedRecord();
    modulesDown_ = true;
    Save();
}

#include "ModuleTracker.h"
#include "ModuleToken.h"
#include "ProgramLauncher.h"
#include "ReplacerPath.h"
#include "TraceLog.h"
#include "taskvue.h"

struct ModuleTracker::Module {
    DWORD id = 0;
    // Held from the answer on: the id cannot be taken by another process while
    // fernix waits for this one.
    ScopedHandle process;
    // The canonical path that was checked; empty for a program outside the folders.
    std::string checked;
    // The token it ran with, when it is to come back with it.
    ScopedHandle token;
};

ModuleTracker::ModuleTracker() : replacerRights_(ModuleToken::OfReplacer()) {}

// Defined here because the unique_ptr elements need the complete Module to delete it, and the
// header only declares it.
ModuleTracker::~ModuleTracker() = default;

void ModuleTracker::SetProductFolders(const std::vector<std::string>& folders) { folders_ = ProductFolders(folders); }

DWORD ModuleTracker::SignalledProcess(int index) const
{
    return index >= 0 && index < SignalledCount() ? modules_[index]->id : 0;
}

std::vector<std::string> ModuleTracker::RestartList() const
{
    std::vector<std::string> list;
    for (const auto& module : modules_) {
        if (!module->checked.empty())
            list.push_back(module->checked);
    }
    return list;
}

bool ModuleTracker::OnSignalIn(DWORD processId)
{
    for (const auto& module : modules_) {
        if (module->id == processId) {
            TraceLog::Write("FERNIX: OnSignalIn: process %lu already recorded", processId);
            return false;
        }
    }
    std::unique_ptr<Module> module(new Module);
    module->id = processId;
    module->process.Reset(OpenProcess(SYNCHRONIZE | PROCESS_QUERY_INFORMATION, FALSE, processId));
    DWORD exitCode = 0;
    if (!module->process.IsValid() || !GetExitCodeProcess(module->process.Get(), &exitCode) ||
        exitCode != STILL_ACTIVE) {
        TraceLog::Write("FERNIX: OnSignalIn: process %lu is not running, ignored", processId);
        return false;
    }
    if (SignalledCount() >= kMaxSignalled) {
        TraceLog::Write("FERNIX: OnSignalIn: table full, process %lu not recorded", processId);
        return false;
    }
    char path[ReplacerPath::kMaxPath] = {};
    TaskvueProcessPath(processId, path);
    path[ReplacerPath::kMaxPath - 1] = '\0';
    // The lower-cased text only shows in the trace; the check goes by the name itself.
    std::string shown(path);
    ReplacerPath::ToLower(&shown[0]);
    if (folders_.Contain(path, &module->checked)) {
        TraceLog::Write("FERNIX: OnSignalIn: %s", shown.c_str());
        TakeToken(module->process.Get(), &module->token);
    } else {
        module->checked.clear();
        TraceLog::Write("FERNIX: OnSignalIn: process %lu at \"%s\" is outside the product folders, waited for "
                        "but not started again",
                        processId, shown.c_str());
    }
    modules_.push_back(std::move(module));
    return true;
}

RestartIdentity::Way ModuleTracker::TakeToken(HANDLE process, ScopedHandle* token) const
{
    RestartIdentity::Rights moduleRights;
    const bool held = ModuleToken::Take(process, token, &moduleRights);
    const char* why = nullptr;
    const RestartIdentity::Way way = RestartIdentity::Decide(held, replacerRights_, moduleRights, &why);
    if (way == RestartIdentity::Way::AsReplacer)
        token->Reset();
    return way;
}

RestartIdentity::Way ModuleTracker::WayOf(DWORD processId) const
{
    ScopedHandle process(OpenProcess(PROCESS_QUERY_INFORMATION, FALSE, processId));
    ScopedHandle token;
    return TakeToken(process.IsValid() ? process.Get() : nullptr, &token);
}

bool ModuleTracker::AllDown() const
{
    for (const auto& module : modules_) {
        DWORD exitCode = 0;
        // A process whose exit code cannot be read counts as ended, so it does not hold up the
        // wait.
        if (GetExitCodeProcess(module->process.Get(), &exitCode) && exitCode == STILL_ACTIVE)
            return false;
    }
    return true;
}

ModuleTracker::RestartDecision ModuleTracker::Decide(const std::string& path, std::string* checked) const
{
    std::string now;
    // Cleared before path is read, so the two must not be the same string; Restart passes a
    // separate one. It is filled only when the answer is Restart.
    if (checked != nullptr)
        checked->clear();
    if (ReplacerPath::IsNeverRestarted(path.c_str()))
        return RestartDecision::NeverRestarted;
    // Checked again now: the file may have gone, or a folder on its way changed.
    if (path.empty() || !folders_.Contain(path, &now))
        return RestartDecision::OutsideFolders;
    // Tests the canonical path from the check above, the same one handed back to be started, not
    // the path passed in.
    if (!ProductFolders::IsFile(now))
        return RestartDecision::Missing;
    if (checked != nullptr)
        *checked = now;
    return RestartDecision::Restart;
}

bool ModuleTracker::MayRestart(const std::string& path, std::string* checked) const
{
    switch (Decide(path, checked)) {
    case RestartDecision::Restart:
        return true;
    case RestartDecision::OutsideFolders:
        TraceLog::Write("FERNIX: %s is outside the product folders, not restarted", path.c_str());
        return false;
    case RestartDecision::Missing:
        TraceLog::Write("FERNIX: %s does not exist, not restarted", path.c_str());
        return false;
    // Refused without a trace line, unlike the two cases above.
    case RestartDecision::NeverRestarted:
    default:
        return false;
    }
}

bool ModuleTracker::Restart(const Module& module) const
{
    std::string checked;
    if (module.checked.empty() || !MayRestart(module.checked, &checked))
        return false;
    // No token was kept, so the program starts with fernix's own rights.
    if (!module.token.IsValid())
        return RunProgram(checked.c_str()) != FALSE;
    TraceLog::Write("FERNIX: RunProgram(%s) as the user it ran as", checked.c_str());
    if (ProgramLauncher::StartAs(module.token.Get(), checked.c_str(), nullptr))
        return true;
    // Never with fernix's own rights instead: those are what it must not get.
    TraceLog::Write("FERNIX: %s could not be started as the user it ran as (error %lu), not restarted",
                    checked.c_str(), GetLastError());
    return false;
}

int ModuleTracker::RestartModules() const
{
    int started = 0;
    for (const auto& module : modules_) {
        // A refused or failed start does not end the loop: of five records, one outside the
        // folders and one failing, the result is 3.
        if (Restart(*module))
            ++started;
    }
    return started;
}

bool ModuleTracker::RestartFirstModule() const
{
    for (const auto& module : modules_) {
        if (module->checked.empty())
            continue;
        // The first program inside the folders settles the result; if it fails to start, the later
        // ones are not tried.
        const bool result = Restart(*module);
        TraceLog::Write("FERNIX RunProgram[%s] returned %d", module->checked.c_str(), result ? 1 : 0);
        return result;
    }
    return false;
}

BOOL ModuleTracker::RunProgram(const char* path)
{
    TraceLog::Write("FERNIX: RunProgram(%s)", path);
    return ProgramLauncher::Start(path, nullptr) ? TRUE : FALSE;
}

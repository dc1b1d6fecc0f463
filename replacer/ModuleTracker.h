#pragma once
#include <windows.h>
#include <memory>
#include <string>
#include <vector>
#include "ProductFolders.h"
#include "RestartIdentity.h"
#include "ScopedHandle.h"

// Records the modules that answered "QX_SIGNAL_OUT" with "QX_SIGNAL_IN": their
// processes, to wait until all have ended, and the checked paths of their
// executables, to start them again afterwards.
//
// Any program can send "QX_SIGNAL_IN" with any process id. Every process that
// answered and runs is waited for, once: an id already recorded is not added
// again, and an answer naming no running process is ignored. Only a program
// inside the replacer's program folder or a trusted product folder is started
// again, from the canonical path that was checked, and only when its file still
// exists and still lies inside those folders at that moment. Where fernix has
// rights the module did not have, the module comes back with the token it ran
// with, taken from its process when it answered.
class ModuleTracker {
public:
    static const int kMaxSignalled = 64;

    enum class RestartDecision { Restart, NeverRestarted, OutsideFolders, Missing };

    ModuleTracker();
    ~ModuleTracker();
    ModuleTracker(const ModuleTracker&) = delete;
    ModuleTracker& operator=(const ModuleTracker&) = delete;

    // The folders whose programs are started again (with or without trailing
    // backslash, in long or short form).
    void SetProductFolders(const std::vector<std::string>& folders);

    // Handler of "QX_SIGNAL_IN": records the process; false when it was already
    // recorded, is not running, or the table is full.
    bool OnSignalIn(DWORD processId);
    // True when none of the recorded processes still runs (also when none was recorded).
    bool AllDown() const;

    // Starts every recorded program that may be started again, in order of arrival;
    // returns how many were started.
    int RestartModules() const;
    // With "/tolvane:" only the first recorded program inside the folders (the
    // console) is started again.
    bool RestartFirstModule() const;

    // As whom the running process would come back if it answered now: with
    // its own token where fernix has rights it has not (the same choice as
    // for an answer).
    RestartIdentity::Way WayOf(DWORD processId) const;

    // Whether path may be started now (checked on the file's current state);
    // checked receives the canonical form to start.
    RestartDecision Decide(const std::string& path, std::string* checked = nullptr) const;
    static BOOL RunProgram(const char* path);

    // The checked paths of the recorded programs inside the folders, in order of arrival.
    std::vector<std::string> RestartList() const;
    int SignalledCount() const { return static_cast<int>(modules_.size()); }
    DWORD SignalledProcess(int index) const;

private:
    struct Module;

    bool Restart(const Module& module) const;
    // Takes the process's token into *token when the module is to come back with it.
    RestartIdentity::Way TakeToken(HANDLE process, ScopedHandle* token) const;
    bool MayRestart(const std::string& path, std::string* checked) const;

    ProductFolders folders_;
    RestartIdentity::Rights replacerRights_;
    std::vector<std::unique_ptr<Module>> modules_;
};

#pragma once
#include <windows.h>
#include <string>
#include <vector>
#include "ProductFolders.h"

// Records the modules that answered "QX_SIGNAL_OUT" with "QX_SIGNAL_IN": their
// process ids, to wait until all have ended, and the lower-cased paths of their
// executables, to start them again afterwards.
//
// Any program can send "QX_SIGNAL_IN" with any process id, so only a process
// whose executable lies inside the replacer's program folder or a product folder
// is recorded: others can neither fill the table nor hold the run. A recorded
// program is started again only when its file still exists and still lies
// inside those folders at that moment.
class ModuleTracker {
public:
    static const int kMaxSignalled = 64;

    enum class RestartDecision { Restart, NeverRestarted, OutsideFolders, Missing };

    // The folders whose programs are recorded and started again (with or
    // without trailing backslash, in long or short form).
    void SetProductFolders(const std::vector<std::string>& folders);

    // Handler of "QX_SIGNAL_IN": records the process; false when its program lies
    // outside the folders or the table is full.
    bool OnSignalIn(DWORD processId);
    // True when none of the recorded processes still runs (also when none was recorded).
    bool AllDown() const;

    // Starts every recorded program that may be started again, in order of arrival;
    // returns how many were started.
    int RestartModules() const;
    // With "/tolvane:" only the first recorded program (the console) is started again.
    bool RestartFirstModule() const;

    // Whether path may be started now (PathInside on the file's current state).
    RestartDecision Decide(const std::string& path) const;
    static BOOL RunProgram(const char* path);

    const std::vector<std::string>& RestartList() const { return restartList_; }
    int SignalledCount() const { return signalledCount_; }
    DWORD SignalledProcess(int index) const
    {
        return index >= 0 && index < signalledCount_ ? signalled_[index] : 0;
    }

private:
    bool MayRestart(const std::string& path) const;

    ProductFolders folders_;
    std::vector<std::string> restartList_;
    DWORD signalled_[kMaxSignalled] = {};
    unsigned char signalledCount_ = 0;
};

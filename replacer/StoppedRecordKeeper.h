#pragma once
#include <windows.h>
#include <string>
#include <vector>
#include "ProductFolders.h"
#include "StoppedRecord.h"

class ModuleTracker;
class ProfileFile;
class ServiceController;

// Keeps the record of what this run stops in live.ini, written to disk before
// each stop and cleared once everything runs again, and starts what a run that
// was cut off half-way left stopped.
//
// The signal goes to every window at once, and a module closes after its
// answer even when the replacer is gone by then; so before the signal the
// record takes every program inside the folders that has a window, and once
// all answering modules have ended it keeps only those that answered.
//
// A path from the record is acted on only when it passes the same checks as
// one reported by a running process: inside the program folder or a product
// folder, an existing file, and not a program that is never started again.
// A module of the record is started only as fernix, since the token it ran
// with went with the run that was cut off; so one that was to come back as
// another identity, or whose record does not say, is not started at all.
class StoppedRecordKeeper {
public:
    // settings may be null (no live.ini): then nothing is recorded.
    StoppedRecordKeeper(ProfileFile* settings, DWORD moduleReadyMs);
    StoppedRecordKeeper(const StoppedRecordKeeper&) = delete;
    StoppedRecordKeeper& operator=(const StoppedRecordKeeper&) = delete;

    // The folders programs must lie in; reads the record an earlier run left.
    void Load(const std::vector<std::string>& folders);

    // Starts what an earlier run left stopped and does not run now: its
    // services, the last stopped first, then its modules, each module until it
    // takes input, so that the signal that follows reaches its window.
    void StartLeftStopped(ServiceController& services, const ModuleTracker& modules);
    // Before the signal: the programs whose windows it reaches (every top-level
    // window, or only the given one).
    void NoteSignalled(HWND only, const ModuleTracker& modules);
    // A module answered: it closes now.
    void NoteAnswered(DWORD processId, const ModuleTracker& modules);
    // Every module that answered has ended; the others were not stopped.
    void OnModulesDown();
    // A service is about to be stopped.
    void NoteServiceStopping(const std::string& path);
    // Everything stopped has been started again: starts what an earlier run
    // left and what could not be started at first (its file was missing, as
    // a replacement cut off on Windows 9x leaves it until its pending file is
    // moved into place), then clears the record.
    void Finish(ServiceController& services, const ModuleTracker& modules);

    // What the record holds now.
    StoppedRecord Current() const;

private:
    enum class Outcome { Started, Running, Missing, Refused };
    Outcome StartService(const std::string& path, ServiceController& services) const;
    Outcome StartModule(const std::string& path, const ModuleTracker& modules, bool waitUntilReady) const;
    static bool Runs(const std::string& path);
    static std::string CheckedModulePath(DWORD processId, const ModuleTracker& modules);
    void Save();

    ProfileFile* settings_;
    DWORD moduleReadyMs_;
    ProductFolders folders_;
    StoppedRecord saved_;      // what live.ini holds
    StoppedRecord earlier_;    // left by an earlier run
    StoppedRecord retry_;      // of those, what could not be started at first
    StoppedRecord stopped_;    // this run: services stopped, modules that answered
    StoppedRecord signalled_;  // this run: programs the signal reached
    bool modulesDown_ = false;
};

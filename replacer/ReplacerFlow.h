#pragma once
#include <windows.h>
#include <string>
#include "ModuleTracker.h"
#include "PendingFileReplacer.h"
#include "ReplacerOptions.h"
#include "ReplacerTimings.h"
#include "ServiceController.h"
#include "StoppedRecordKeeper.h"

class ProfileFile;

// The replacer's run from the signal to the modules up to its end: waiting for
// the modules, stopping the services, swapping the pending files, starting
// everything again or asking for a reboot. It runs on the timers of its host's
// window; the host shows the prompt and ends the run.
class ReplacerFlow {
public:
    static const UINT_PTR kCheckTimer = 1;    // ID_CHECK: the all-down test and the work after it
    static const UINT_PTR kTimeoutTimer = 2;  // ID_TIMEOUT: the limit of the wait for the modules

    class Host {
    public:
        // The window that signals carry and that owns the timers.
        virtual HWND FlowWindow() const = 0;
        // A reboot is needed and may be asked for.
        virtual void ShowRebootPrompt() = 0;
        virtual void EndRun(int result) = 0;

    protected:
        ~Host() = default;
    };

    struct Setup {
        ReplacerOptions options;
        bool windowsNt = true;
        // live.ini, or nullptr when it could not be read; owned by the caller.
        // The flow writes only its record of what it stopped into it.
        ProfileFile* settings = nullptr;
        // The replacer's own folder; its programs may be started again.
        std::string programFolder;
        ReplacerTimings timings;
    };

    ReplacerFlow(Host& host, const Setup& setup);
    ReplacerFlow(const ReplacerFlow&) = delete;
    ReplacerFlow& operator=(const ReplacerFlow&) = delete;

    // The folders whose pending files are replaced; also the folders whose
    // programs may be started again.
    void BuildDirectoryList();
    // Waits a moment, signals the modules and sets both timers.
    void Start();
    // A module answered the signal.
    void OnSignalIn(DWORD processId);
    // False for a timer that is not the flow's.
    bool OnTimer(UINT_PTR timer);

    const ModuleTracker& Modules() const { return modules_; }
    const PendingFileReplacer& PendingFiles() const { return pendingFiles_; }
    const StoppedRecordKeeper& Record() const { return record_; }

private:
    void OnCheck();
    void OnTimeout();
    void Prompt();

    Host& host_;
    ReplacerOptions options_;
    ProfileFile* settings_;
    std::string programFolder_;
    bool windowsNt_;
    ReplacerTimings timings_;
    ModuleTracker modules_;
    ServiceController services_;
    PendingFileReplacer pendingFiles_;
    StoppedRecordKeeper record_;
};

#pragma once
#include <CWinApp.h>
#include <InstanceMutex.h>
#include "ReplacerTimings.h"
#include "ReplacerValues.h"

// fernix, the upgrade replacer: one instance at a time, whose whole run is the
// hidden dialog.
class CUpgradeReplacerApp : public CWinApp {
public:
    // The program's one application object is made with the default timings.
    explicit CUpgradeReplacerApp(const ReplacerTimings& timings = ReplacerTimings()) : timings_(timings) {}

    BOOL InitInstance() override;

private:
    // 1 when another replacer runs (or its mutex cannot be reached).
    int IsAlreadyRunning();
    // The options of the (lower-cased) command line, the system family, the
    // program folder and live.ini's path.
    static ReplacerValues ComputeValues(const char* commandLine);

    // Held until the process ends, so later starts see this one.
    InstanceMutex instanceMutex_;
    ReplacerTimings timings_;
};

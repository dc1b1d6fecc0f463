#pragma once
#include <CWinApp.h>
#include <InstanceMutex.h>
#include "ConsoleValues.h"

// The console's application object: works out the process-wide values, keeps
// the console single-instance and runs the main window for the life of the process.
class CConsoleApp : public CWinApp {
public:
    CConsoleApp();
    BOOL InitInstance() override;
    int ExitInstance() override;

    // The values for the running executable and its settings file.
    static ConsoleValues ComputeValues(int traceLevel);

private:
    void ReadCommandLine();
    void HandOverToRunningConsole();

    int traceLevel_;
    bool stopRequested_;
    // Held until the process ends, so later starts see this console.
    InstanceMutex instanceMutex_;
};

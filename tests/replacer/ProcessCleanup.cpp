/*
 * Ends processes by executable name when the guard is destroyed, looking each name up again after
 * every kill until the lookup reports -1 or twenty attempts are used.
 */
#include "ProcessCleanup.h"
#include <windows.h>
#include "ScopedHandle.h"
#include "taskvue.h"

ProcessCleanup::~ProcessCleanup()
{
    for (const std::string& name : exeNames_)
        KillAll(name);
}

void ProcessCleanup::KillAll(const std::string& exeName)
{
    // Bounded: a process that cannot be ended must not hang the test run.
    for (int attempt = 0; attempt < 20; ++attempt) {
        const int processId = TaskvueFindProcess(exeName.c_str());
        if (processId == -1)
            return;
        ScopedHandle process(OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, static_cast<DWORD>(processId)));
        if (process.IsValid()) {
            TerminateProcess(process.Get(), 1);
            // TerminateProcess only starts the ending; without this wait the next lookup could
            // find the same process.
            WaitForSingleObject(process.Get(), 5000);
        } else {
            Sleep(50);
        }
    }
}

#include "FileCalls.h"

#include "SystemFileCalls.h"

namespace {

// Set only by tests; the programs run on the system's calls for their whole life.
FileCalls* installedCalls = nullptr;

}  // namespace

FileCalls& FileCalls::Current()
{
    if (installedCalls) return *installedCalls;
    return SystemFileCalls::Instance();
}

FileCalls* FileCalls::Install(FileCalls* calls)
{
    FileCalls* previous = installedCalls;
    installedCalls = calls;
    return previous;
}

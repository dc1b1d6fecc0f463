// fernix with short periods and waits, for the tests that run the whole road
// many times over: the same program, only its application object differs.
#include "CUpgradeReplacerApp.h"

namespace {

ReplacerTimings QuickTimings()
{
    ReplacerTimings timings;
    timings.signalDelayMs = 100;
    timings.firstCheckMs = 700;
    timings.checkMs = 50;
    timings.moduleTimeoutMs = 60000;
    timings.serviceStopWaitMs = 10000;
    timings.serviceStartPollMs = 50;
    timings.serviceStartPolls = 200;
    timings.serviceStartPauseMs = 100;
    timings.moduleReadyMs = 10000;
    return timings;
}

}  // namespace

CUpgradeReplacerApp theApp(QuickTimings());

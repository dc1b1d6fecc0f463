#include "SuiteService.h"
#include <windows.h>
#include <ScratchFolder.h>
#include <StandinLogFile.h>

SuiteService::SuiteService(const std::string& folder, const std::string& exeName)
    : folder_(folder), exeName_(exeName)
{
    CopyFileA((ScratchFolder::BuildFolder() + "standin_service.exe").c_str(), (folder_ + exeName_).c_str(), FALSE);
}

SuiteService::~SuiteService() { Stop(); }

size_t SuiteService::Starts() const
{
    return StandinLogFile(folder_ + "services.log").Find(exeName_, "start").size();
}

bool SuiteService::Start()
{
    // Counted before the launch: a start entry written quickly would otherwise be in the count
    // already, and the wait would need a second one.
    startsSeen_ = Starts();
    process_ = std::make_unique<ChildProcess>();
    if (!process_->Start(folder_ + exeName_, ""))
        return false;
    return WaitForAnotherStart(30000);
}

bool SuiteService::WaitForAnotherStart(unsigned long timeout)
{
    const bool started = StandinLogFile(folder_ + "services.log").WaitFor(exeName_, "start", startsSeen_ + 1, timeout);
    if (started)
        startsSeen_ = Starts();
    return started;
}

void SuiteService::Stop()
{
    // Whoever started the running copy, the stop run ends it.
    ChildProcess::Output(folder_ + exeName_, "stop", 15000);
    if (process_)
        process_->Wait(10000);
}

#pragma once
#include <memory>
#include <string>
#include <ChildProcess.h>

// One of the suite's services (the service stand-in) under a name of its own in
// a folder; the console's wait for the services ends while it runs. Stopped the
// way the suite stops it ("stop") at destruction.
class SuiteService {
public:
    // The executable goes to `folder` (with a trailing backslash) as `exeName`.
    SuiteService(const std::string& folder, const std::string& exeName);
    ~SuiteService();
    SuiteService(const SuiteService&) = delete;
    SuiteService& operator=(const SuiteService&) = delete;

    // Starts it and waits until it reports that it runs.
    bool Start();
    // Waits until a later start than the ones seen so far, by anybody.
    bool WaitForAnotherStart(unsigned long timeout);
    void Stop();
    const std::string& ExeName() const { return exeName_; }

private:
    size_t Starts() const;

    std::string folder_;
    std::string exeName_;
    size_t startsSeen_ = 0;
    std::unique_ptr<ChildProcess> process_;
};

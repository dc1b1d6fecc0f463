#pragma once
#include <string>
#include <vector>

// Ends, at the end of a test, the processes that the code under test started
// and the test has no handle of (services and modules started again).
class ProcessCleanup {
public:
    explicit ProcessCleanup(std::vector<std::string> exeNames) : exeNames_(std::move(exeNames)) {}
    ~ProcessCleanup();
    ProcessCleanup(const ProcessCleanup&) = delete;
    ProcessCleanup& operator=(const ProcessCleanup&) = delete;

    // Ends every running process with that executable name.
    static void KillAll(const std::string& exeName);

private:
    std::vector<std::string> exeNames_;
};

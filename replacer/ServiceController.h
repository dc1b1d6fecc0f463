#pragma once
#include <functional>
#include <string>
#include <vector>
#include "ProductFolders.h"
#include "ReplacerTimings.h"

class ProfileFile;

// Stops the suite's service processes named "Serv0000", "Serv0001", ... in
// section "Settings" of live.ini by running each one's executable with " stop",
// and later starts them again with " start", the last stopped first.
//
// Services are found by file name, which any process can have: only one whose
// executable lies inside the program folder or a trusted product folder is
// stopped and started, from the canonical path that was checked; another one
// gets a trace line and is left alone.
class ServiceController {
public:
    explicit ServiceController(const ReplacerTimings& timings = ReplacerTimings());

    // The folders a service's executable must lie in (long or short form).
    void SetProductFolders(const std::vector<std::string>& folders) { folders_ = ProductFolders(folders); }

    // Stops every listed service that runs; the list ends at the first missing
    // number. Returns 1.
    int StopServices(const ProfileFile* settings);
    // Starts the stopped services again, most recently stopped first, and waits
    // for each one's process to appear. Returns 1.
    int StartServices();

    // Called with each service's checked path just before its " stop" runs.
    void SetBeforeStop(std::function<void(const std::string&)> beforeStop) { beforeStop_ = std::move(beforeStop); }
    // Starts one service again from its executable's path, when it still lies
    // inside the folders, and waits for its process to appear.
    void StartService(const std::string& path);

    // Full executable paths of the stopped services, most recently stopped first.
    const std::vector<std::string>& StoppedServices() const { return stopped_; }

private:
    void StopService(const char* name);

    ReplacerTimings timings_;
    ProductFolders folders_;
    std::vector<std::string> stopped_;
    std::function<void(const std::string&)> beforeStop_;
};

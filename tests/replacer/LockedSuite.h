#pragma once
#include <string>
#include <gtest/gtest.h>
#include <ChildProcess.h>
#include <ProcessCleanup.h>
#include <StandinLogFile.h>
#include "FileLocker.h"
#include "ReplacerInstall.h"

// An installed suite whose upgrade needs a reboot: a running service and a
// module in the product folder, a pending file with a free target, and one
// whose target another process holds open.
class LockedSuite {
public:
    explicit LockedSuite(const std::string& replacerName = "fernix.exe");
    LockedSuite(const LockedSuite&) = delete;
    LockedSuite& operator=(const LockedSuite&) = delete;

    // Writes live.ini (with moreSections after "Settings"), starts the service
    // and the module and locks the target.
    ::testing::AssertionResult Prepare(const std::string& moreSections = "");

    std::string Source() const { return install.product.File("engine.dll.zelpnd"); }
    std::string Target() const { return install.product.File("engine.dll"); }
    std::string ModulePath() const { return install.product.File(module); }
    StandinLogFile Services() const { return StandinLogFile(install.product.File("services.log")); }
    StandinLogFile Modules() const { return StandinLogFile(install.product.File("modules.log")); }

    ReplacerInstall install;
    const std::string service;
    const std::string module;
    ProcessCleanup cleanup;
    ChildProcess serviceChild;
    ChildProcess moduleChild;
    FileLocker locker;
};

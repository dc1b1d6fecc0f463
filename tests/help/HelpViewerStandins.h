#pragma once
#include <windows.h>
#include <memory>
#include <string>
#include <vector>
#include <RegistryValueGuard.h>
#include <ScratchFolder.h>
#include "HelpViewerHold.h"

// Stand-ins of the help viewer in a scratch program folder, for the life of
// the object: "hh.exe" beside the console, which the system finds before any
// other, and "viewer.exe", made the open command of compiled help files in the
// prefix (the shell would start Wine's own viewer by its full path). Each
// writes "<arguments>\t<folder it runs in>" to "hh.log" or "viewer.log" and
// stays until the object releases it, so a test can see that none started.
class HelpViewerStandins {
public:
    explicit HelpViewerStandins(const ScratchFolder& folder);
    ~HelpViewerStandins();
    HelpViewerStandins(const HelpViewerStandins&) = delete;
    HelpViewerStandins& operator=(const HelpViewerStandins&) = delete;

    // The lines of "hh.log" or "viewer.log", once there are at least count of them
    // (what there is when the wait gives up).
    std::vector<std::string> WaitForLines(const std::string& log, size_t count) const;
    // Stand-ins running now under that file name ("hh.exe", "viewer.exe").
    int Running(const char* exeName) const;

private:
    const ScratchFolder& folder_;
    HANDLE hold_;
    std::unique_ptr<RegistryValueGuard> openCommand_;
};

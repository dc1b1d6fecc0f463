#pragma once
#include <windows.h>
#include <memory>
#include <string>
#include <vector>
#include <RegistryValueGuard.h>
#include <ScratchFolder.h>
#include "HelpViewerHold.h"

// Stand-ins of the help viewer, for the life of the object: "hh.exe" of the
// prefix's Windows folder, where the console starts the viewer by its full
// path (the prefix's own viewer is put aside meanwhile and put back after),
// and "viewer.exe" in a scratch program folder, made the open command of
// compiled help files in the prefix (the shell would start Wine's own viewer by
// its full path). Each writes "<arguments>\t<folder it runs in>" to "hh.log"
// beside itself or "viewer.log" and stays until the object releases it, so a
// test can see that none started. A copy of "hh.exe" in the program folder
// shows that the one there is never taken.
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
    std::string LogPath(const std::string& log) const;

    const ScratchFolder& folder_;
    std::string windowsViewer_;
    std::string windowsViewerAside_;
    HANDLE hold_;
    std::unique_ptr<RegistryValueGuard> openCommand_;
};

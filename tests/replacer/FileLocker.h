#pragma once
#include <string>
#include <vector>
#include <ChildProcess.h>
#include <ScratchFolder.h>

// Holds files open without sharing in a process of its own (the locker
// stand-in), as a running program holds its files.
class FileLocker {
public:
    FileLocker() = default;
    ~FileLocker() { Release(); }
    FileLocker(const FileLocker&) = delete;
    FileLocker& operator=(const FileLocker&) = delete;

    // Starts the locker and waits until every file is held, at most `timeout` ms.
    bool Lock(const std::vector<std::string>& paths, unsigned long timeout = 10000);
    // Ends the locker; the files are free again.
    void Release();
    bool Running() const { return child_.Running(); }

    // True when the file exists and cannot be opened for lack of sharing.
    static bool IsLocked(const std::string& path);

private:
    ScratchFolder folder_{"fxlock"};
    ChildProcess child_;
};

#pragma once
#include <windows.h>
#include <string>
#include <vector>

// The event lines that the stand-ins append beside themselves:
// "<tick count> <exe name> <event> <process id>".
class StandinLogFile {
public:
    struct Entry {
        DWORD tick = 0;
        std::string exe;
        std::string event;
        DWORD processId = 0;
    };

    explicit StandinLogFile(const std::string& path) : path_(path) {}

    std::vector<Entry> Entries() const;
    // The entries of one executable and event, in file order.
    std::vector<Entry> Find(const std::string& exe, const std::string& event) const;
    // Waits until the executable has logged the event count times.
    bool WaitFor(const std::string& exe, const std::string& event, size_t count = 1,
                 DWORD timeout = 10000) const;

private:
    std::string path_;
};

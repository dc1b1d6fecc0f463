#pragma once
#include <windows.h>
#include <string>

// Knows the stand-in's own executable and appends event lines to a log file in
// its folder: "<tick count> <exe name> <event> <process id>". Copies of one
// stand-in under different names share the log, so a test can read the order
// of events and the time between them.
class StandinLog {
public:
    explicit StandinLog(const char* logFileName);

    // Own executable file name in lower case, e.g. "svc_a.exe".
    const std::string& ExeName() const { return exeName_; }
    void Write(const char* event) const;
    // Logs the event at the moment the process was created, so the time between
    // two starts is the time between the commands, not between two start-ups.
    void WriteAtCreation(const char* event) const;

private:
    void WriteLine(const char* event, DWORD tick) const;

    std::string exeName_;
    std::string logPath_;
};

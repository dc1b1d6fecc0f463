#pragma once
#include <windows.h>
#include <memory>
#include <string>
#include <vector>
#include <ChildProcess.h>
#include <ScratchFolder.h>
#include "ServiceLinkRecord.h"

// A scratch program folder with the real console, tethra.dll, the service
// stand-in, the news popup's stand-in and recording plug-ins, and the console
// running from it. Everything it started is ended at destruction.
class ConsoleInstall {
public:
    static const UINT kTrayNotify = WM_APP + 15;
    static const UINT kTrayId = 2011;
    static const int kFirstTab = 10240;

    ConsoleInstall();
    ~ConsoleInstall();
    ConsoleInstall(const ConsoleInstall&) = delete;
    ConsoleInstall& operator=(const ConsoleInstall&) = delete;

    // tolvane.ini: "[Settings]" with these lines, then more sections.
    void WriteSettings(const std::string& settingsLines, const std::string& moreSections = "") const;
    // A copy of the recording plug-in (relative path in the folder) with its answers.
    bool AddPlugin(const std::string& relativePath, const std::string& answerLines = "") const;

    bool StartServices();
    void StopServices();
    // The shared record of the running services (empty when none runs).
    ServiceLinkRecord ServiceCounts() const;

    // Starts the console; its standard output (the trace) goes to the file when one is named.
    bool StartConsole(const std::string& arguments = "", const std::string& outputFile = "");
    // The console's main window once it is visible; nullptr when it does not show.
    HWND WaitForMainWindow();
    // The main window, visible or not, found by the find message.
    HWND MainWindow() const;
    // The visible dialog of the console besides the main window (wait, exit question).
    HWND OtherDialog() const;
    HWND TrayWindow() const;
    // "/stop" and the end of the process.
    bool StopConsole();
    ChildProcess& Console() { return *console_; }

    // Lines of plugins.log beside the plug-ins in that folder ("" is the program folder).
    std::vector<std::string> PluginLog(const std::string& subfolder = "") const;
    // How many times the news popup's stand-in was started.
    size_t NewsStarts() const;

    // Sends WM_CONSOLE_SIGNAL and answers the result.
    LRESULT Signal(int code, LPARAM data) const;

    ScratchFolder folder{"console"};

private:
    std::string serviceName_;
    std::unique_ptr<ChildProcess> service_;
    std::unique_ptr<ChildProcess> console_;
};

// The lines of a log that start with one plug-in's name, without it ("5 0").
std::vector<std::string> LinesOf(const std::vector<std::string>& log, const std::string& plugin);

// road_bench.exe: the whole upgrade road of the real fernix ("/auto"): two
// services and two modules in a product folder, 300 pending files, against
// the sum of the waits its flow requires whatever the machine (the pause
// before the signal, the first check, and for each service start its first
// poll and the pause after it). The ratio is the cost of everything else:
// signalling, the stops, the walk and the files, the record of what was
// stopped written to live.ini before each stop, and the starts.
#include <windows.h>
#include <string>
#include "BenchFolder.h"
#include "FigureRecord.h"
#include "ReplacerTimings.h"
#include "Samples.h"
#include "Stopwatch.h"
#include "WatchedProcess.h"
#include "taskvue.h"

namespace {

const int kServices = 2;
const int kModules = 2;
const int kPendingFiles = 300;
const int kRounds = 3;

std::string FolderOfThisProgram()
{
    char path[MAX_PATH] = "";
    const DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string folder(path, length < MAX_PATH ? length : 0);
    return folder.substr(0, folder.find_last_of('\\') + 1);
}

bool WriteWhole(const std::string& path, const std::string& bytes)
{
    HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    DWORD written = 0;
    const bool done = WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
                      written == bytes.size();
    CloseHandle(file);
    return done;
}

std::string Name(const char* stem, int n) { return std::string(stem) + std::to_string(n) + ".exe"; }

void EndAll(const std::string& exe)
{
    for (int attempt = 0; attempt < 20; ++attempt) {
        const int id = TaskvueFindProcess(exe.c_str());
        if (id == -1)
            return;
        HANDLE process = OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, static_cast<DWORD>(id));
        if (process == nullptr)
            return;
        TerminateProcess(process, 1);
        WaitForSingleObject(process, 5000);
        CloseHandle(process);
    }
}

bool WaitRunning(const std::string& exe)
{
    for (Stopwatch waited; waited.ElapsedMs() < 10000.0; Sleep(20)) {
        if (TaskvueFindProcess(exe.c_str()) != -1)
            return true;
    }
    return false;
}

// The program folder with fernix, the product folder with the stand-ins.
class Road {
public:
    explicit Road(const BenchFolder& folder) : program_(folder.File("program\\")), product_(folder.File("product"))
    {
    }

    bool Install() const
    {
        const std::string build = FolderOfThisProgram();
        CreateDirectoryA(program_.c_str(), nullptr);
        CreateDirectoryA(product_.c_str(), nullptr);
        CreateDirectoryA((product_ + "\\bin").c_str(), nullptr);
        bool done = true;
        for (const char* file : {"fernix.exe", "framework.dll", "taskvue.dll"})
            done &= CopyFileA((build + file).c_str(), (program_ + file).c_str(), FALSE) != FALSE;
        std::string settings = "[Settings]\r\nProducts=1\r\nPathToProd0=" + product_ + "\r\n";
        for (int n = 0; n < kServices; ++n) {
            done &= CopyFileA((build + "standin_service.exe").c_str(), (product_ + "\\" + Name("road_svc", n)).c_str(),
                              FALSE) != FALSE;
            char key[16];
            wsprintfA(key, "Serv%04d", n);
            settings += std::string(key) + "=" + Name("road_svc", n) + "\r\n";
        }
        for (int n = 0; n < kModules; ++n)
            done &= CopyFileA((build + "standin_module.exe").c_str(), (product_ + "\\" + Name("road_mod", n)).c_str(),
                              FALSE) != FALSE;
        return done && WriteWhole(program_ + "live.ini", settings);
    }

    // The stand-ins run (fernix starts them again after each round) and the files wait.
    bool Prepare() const
    {
        for (int n = 0; n < kServices; ++n) {
            if (!EnsureRunning(Name("road_svc", n)))
                return false;
        }
        for (int n = 0; n < kModules; ++n) {
            if (!EnsureRunning(Name("road_mod", n)))
                return false;
        }
        for (int n = 0; n < kPendingFiles; ++n) {
            const std::string target = product_ + (n % 2 ? "\\bin\\" : "\\") + "file" + std::to_string(n) + ".dll";
            if (!WriteWhole(target, "old") || !WriteWhole(target + ".zelpnd", std::string(4096, 'n')))
                return false;
        }
        return true;
    }

    // Milliseconds of one run of fernix /auto; negative when it did not end.
    double RunOnce() const
    {
        WatchedProcess fernix;
        Stopwatch clock;
        if (!fernix.Start(program_ + "fernix.exe", "/auto") || !fernix.WaitEnd(120000))
            return -1.0;
        return clock.ElapsedMs();
    }

    void Stop() const
    {
        for (int n = 0; n < kServices; ++n)
            EndAll(Name("road_svc", n));
        for (int n = 0; n < kModules; ++n)
            EndAll(Name("road_mod", n));
    }

private:
    bool EnsureRunning(const std::string& exe) const
    {
        if (TaskvueFindProcess(exe.c_str()) != -1)
            return true;
        // Started as fernix starts them, and left running: fernix stops and starts them again.
        const std::string path = product_ + "\\" + exe;
        STARTUPINFOA startup = {};
        startup.cb = sizeof(startup);
        PROCESS_INFORMATION info = {};
        if (!CreateProcessA(path.c_str(), nullptr, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info))
            return false;
        // A module's window must exist before the signal goes out.
        WaitForInputIdle(info.hProcess, 10000);
        CloseHandle(info.hThread);
        CloseHandle(info.hProcess);
        return WaitRunning(exe);
    }

    std::string program_;
    std::string product_;
};

}  // namespace

int main()
{
    const char* name = "fernix upgrade road (2 services, 2 modules, 300 files) vs the waits it requires";
    const BenchFolder folder("road");
    const Road road(folder);
    if (!folder.Ready() || !road.Install()) {
        FigureRecord::PrintMissing(name, "road not installed");
        return 1;
    }
    const ReplacerTimings timings;
    const double required = timings.signalDelayMs + timings.firstCheckMs +
                            kServices * static_cast<double>(timings.serviceStartPollMs + timings.serviceStartPauseMs);
    Samples ours;
    for (int round = 0; round < kRounds; ++round) {
        if (!road.Prepare()) {
            road.Stop();
            FigureRecord::PrintMissing(name, "stand-ins or files not ready");
            return 1;
        }
        const double ms = road.RunOnce();
        if (ms < 0) {
            road.Stop();
            FigureRecord::PrintMissing(name, "fernix did not end");
            return 1;
        }
        ours.Add(ms);
    }
    road.Stop();
    FigureRecord::Note("upgrade road: required waits %.0f ms = signal delay %lu + first check %lu + %d services x "
                       "(first poll %lu + pause %lu)",
                       required, timings.signalDelayMs, timings.firstCheckMs, kServices, timings.serviceStartPollMs,
                       timings.serviceStartPauseMs);
    FigureRecord::Print(name, ours, required, "ms", "ratio<=1.5");
    return 0;
}

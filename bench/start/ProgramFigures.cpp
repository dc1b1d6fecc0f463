#include "ProgramFigures.h"
#include <windows.h>
#include <tlhelp32.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>
#include "FigureRecord.h"
#include "Samples.h"
#include "WatchedProcess.h"

namespace {

const double kMegabyte = 1048576.0;
const DWORD kStartTimeoutMs = 30000;
const int kRounds = 5;
const int kBallastMb = 16;

}  // namespace

ProgramFigures::ProgramFigures(const std::string& programFolder, const std::string& bareDialog)
    : programFolder_(programFolder), bareDialog_(bareDialog)
{
}

ProgramFigures::Reading ProgramFigures::MeasureBare(const char* arguments, int rounds)
{
    Samples start;
    Samples memory;
    for (int round = 0; round < rounds; ++round) {
        WatchedProcess bare;
        if (!bare.Start(bareDialog_, arguments))
            return Reading();
        const double ms = bare.WaitVisible(kMainWindowMinWidth, kStartTimeoutMs);
        bare.WaitIdle(kStartTimeoutMs);
        const double bytes = bare.PrivateBytes();
        bare.Close(kStartTimeoutMs);
        if (ms < 0.0 || bytes < 0.0)
            return Reading();
        start.Add(ms);
        memory.Add(bytes / kMegabyte);
    }
    Reading reading;
    reading.startMs = start;
    reading.privateMb = memory;
    return reading;
}

const ProgramFigures::Reading& ProgramFigures::Bare()
{
    if (!bare_.Valid())
        bare_ = MeasureBare("", kRounds);
    return bare_;
}

void ProgramFigures::CheckMemoryReading()
{
    const char* name = "memory reading sees a 16 MB allocation of the bare dialog";
    const Reading& plain = Bare();
    const Reading ballast = MeasureBare(("/alloc:" + std::to_string(kBallastMb)).c_str(), kRounds);
    if (!plain.Valid() || !ballast.Valid()) {
        FigureRecord::PrintMissing(name, "private bytes not readable");
        return;
    }
    FigureRecord::Print(name, ballast.privateMb.Shifted(-plain.privateMb.Median()), kBallastMb,
                        "MB", "ratio>=0.9");
}

void ProgramFigures::ConsoleStartAndMemory()
{
    const char* startName = "console start to main window visible (services, 3 plug-ins) vs bare dialog";
    const char* memoryName = "private memory after start: console with plug-ins vs bare dialog";
    const std::string console = programFolder_ + "tolvane.exe";
    // A round of the bare dialog before each round of the console, so a load
    // that comes and goes on the machine weighs on both sides alike.
    Samples bareStart;
    Samples start;
    Samples memory;
    for (int round = 0; round < kRounds; ++round) {
        const Reading bare = MeasureBare("", 1);
        if (!bare.Valid())
            break;
        bareStart.Add(bare.startMs.Median());
        WatchedProcess process;
        if (!process.Start(console, ""))
            break;
        const double ms = process.WaitVisible(kMainWindowMinWidth, kStartTimeoutMs);
        process.WaitIdle(kStartTimeoutMs);
        const double bytes = process.PrivateBytes();
        WatchedProcess stop;
        if (stop.Start(console, "/stop"))
            stop.WaitEnd(kStartTimeoutMs);
        process.WaitEnd(kStartTimeoutMs);
        if (ms < 0.0 || bytes < 0.0)
            break;
        start.Add(ms);
        memory.Add(bytes / kMegabyte);
    }
    // The console starts the news popup; the popup's own figure needs it gone.
    EndProcessesNamed("pellow.exe");
    const Reading& bare = Bare();
    if (start.Count() < static_cast<size_t>(kRounds) || !bare.Valid()) {
        FigureRecord::PrintMissing(startName, "the console or the bare dialog showed no main window");
        FigureRecord::PrintMissing(memoryName, "the console or the bare dialog showed no main window");
        return;
    }
    FigureRecord::Print(startName, start, bareStart, "ms", "ratio<=1.3");
    FigureRecord::Print(memoryName, memory, bare.privateMb, "MB", "ratio<=1.5");
}

namespace {

// The steps the console traces at level 2, in order, and the lines of the table
// for the time from one to the next (the first from the process's creation).
struct StartStep {
    const char* trace;
    const char* figure;
};
const StartStep kStartSteps[] = {
    {"modules loaded", "console start, part: load of the modules (creation to runtime start)"},
    {"main window initialising", "console start, part: settings, texts, main dialog made"},
    {"services answered", "console start, part: service wait"},
    {"frame set up", "console start, part: frame (picture, colours, caption buttons, help panel)"},
    {"plug-ins loaded", "console start, part: plug-in loading (libraries, pages, tabs, first selection)"},
    {"tray icon made", "console start, part: tray icon"},
    {"first paint", "console start, part: news popup timer and show, to first paint"},
};
const int kStartStepCount = sizeof(kStartSteps) / sizeof(kStartSteps[0]);

std::string ReadWhole(const std::string& path)
{
    std::string text;
    if (std::FILE* file = std::fopen(path.c_str(), "rb")) {
        char chunk[4096];
        size_t got;
        while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0)
            text.append(chunk, got);
        std::fclose(file);
    }
    return text;
}

// The counter the trace gives for a step; negative when the step is missing.
double StepCounter(const std::string& trace, const char* step)
{
    const std::string marker = std::string("TOLVANE: start: ") + step + " at ";
    const std::string::size_type at = trace.find(marker);
    return at == std::string::npos ? -1.0 : std::strtod(trace.c_str() + at + marker.size(), nullptr);
}

// The bare dialog's time from creation to its runtime start; negative when unread.
double BareModulesLoadedMs(const std::string& bareDialog, const std::string& path, const LARGE_INTEGER& frequency)
{
    SECURITY_ATTRIBUTES inherit = {sizeof(inherit), nullptr, TRUE};
    HANDLE output = CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                                CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (output == INVALID_HANDLE_VALUE)
        return -1.0;
    WatchedProcess bare;
    const bool started = bare.Start(bareDialog, "/counter", output);
    CloseHandle(output);
    if (!started)
        return -1.0;
    const bool shown = bare.WaitVisible(ProgramFigures::kMainWindowMinWidth, kStartTimeoutMs) >= 0.0;
    bare.Close(kStartTimeoutMs);
    const std::string text = ReadWhole(path);
    DeleteFileA(path.c_str());
    const std::string marker = "modules loaded at ";
    const std::string::size_type at = text.find(marker);
    if (!shown || at == std::string::npos)
        return -1.0;
    const double counter = std::strtod(text.c_str() + at + marker.size(), nullptr);
    return (counter - bare.StartCounter()) * 1000.0 / static_cast<double>(frequency.QuadPart);
}

}  // namespace

void ProgramFigures::ConsoleStartBreakdown()
{
    const std::string console = programFolder_ + "tolvane.exe";
    // In the benchmark's own program folder, which the console ignores; one file
    // per round, since the news popup the console starts may inherit the handle.
    const std::string traceBase = programFolder_ + "bench-start-trace-";
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    Samples parts[kStartStepCount];
    Samples visible;
    Samples bareModules;
    for (int round = 0; round < kRounds; ++round) {
        const std::string tracePath = traceBase + std::to_string(round) + ".txt";
        SECURITY_ATTRIBUTES inherit = {sizeof(inherit), nullptr, TRUE};
        HANDLE output = CreateFileA(tracePath.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                                    CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (output == INVALID_HANDLE_VALUE) {
            FigureRecord::Note("console start trace: %s not made (%lu)", tracePath.c_str(), GetLastError());
            break;
        }
        WatchedProcess process;
        const bool started = process.Start(console, "/trace:2", output);
        CloseHandle(output);
        if (!started) {
            FigureRecord::Note("console start trace: console not started (%lu)", GetLastError());
            break;
        }
        const double ms = process.WaitVisible(kMainWindowMinWidth, kStartTimeoutMs);
        process.WaitIdle(kStartTimeoutMs);
        WatchedProcess stop;
        if (stop.Start(console, "/stop"))
            stop.WaitEnd(kStartTimeoutMs);
        process.WaitEnd(kStartTimeoutMs);
        EndProcessesNamed("pellow.exe");
        const std::string trace = ReadWhole(tracePath);
        DeleteFileA(tracePath.c_str());
        double previous = process.StartCounter();
        bool complete = ms >= 0.0;
        for (int step = 0; step < kStartStepCount && complete; ++step) {
            const double counter = StepCounter(trace, kStartSteps[step].trace);
            complete = counter >= previous;
            if (complete)
                parts[step].Add((counter - previous) * 1000.0 / static_cast<double>(frequency.QuadPart));
            else
                FigureRecord::Note("console start trace lacks \"%s\" (%u bytes of trace)", kStartSteps[step].trace,
                                   static_cast<unsigned>(trace.size()));
            previous = counter;
        }
        if (!complete)
            break;
        visible.Add(ms);
        const double bare = BareModulesLoadedMs(bareDialog_, traceBase + "bare.txt", frequency);
        if (bare >= 0.0)
            bareModules.Add(bare);
    }
    if (visible.Count() < static_cast<size_t>(kRounds)) {
        FigureRecord::PrintMissing("console start, parts", "no complete start trace");
        return;
    }
    if (bareModules.Count() == parts[0].Count())
        FigureRecord::Print("console start, part: load of the modules vs the bare dialog's", parts[0], bareModules,
                            "ms", "-");
    for (int step = 0; step < kStartStepCount; ++step)
        FigureRecord::PrintValue(kStartSteps[step].figure, parts[step], "ms", "-");
    FigureRecord::PrintValue("console start, whole, traced at level 2 (to main window visible)", visible, "ms", "-");
}

void ProgramFigures::ProgramMemory(const char* exe, const char* arguments, bool visible)
{
    const std::string name = std::string("private memory after start: ") + exe + " vs bare dialog";
    Samples memory;
    for (int round = 0; round < kRounds; ++round) {
        WatchedProcess process;
        if (!process.Start(programFolder_ + exe, arguments)) {
            FigureRecord::PrintMissing(name.c_str(), "not started");
            return;
        }
        const bool started = visible ? process.WaitVisible(0, kStartTimeoutMs) >= 0.0
                                     : process.WaitWindow(kStartTimeoutMs) != nullptr;
        process.WaitIdle(kStartTimeoutMs);
        const double bytes = process.PrivateBytes();
        // Hidden programs end on their own or are ended; dialogs are asked to close.
        if (visible)
            process.Close(kStartTimeoutMs);
        if (!started || bytes < 0.0)
            break;
        memory.Add(bytes / kMegabyte);
    }
    const Reading& bare = Bare();
    if (memory.Count() < static_cast<size_t>(kRounds) || !bare.Valid()) {
        FigureRecord::PrintMissing(name.c_str(), "no window or no reading");
        return;
    }
    FigureRecord::Print(name.c_str(), memory, bare.privateMb, "MB", "ratio<=1.5");
}

void ProgramFigures::EndProcessesNamed(const char* exe) const
{
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE)
        return;
    PROCESSENTRY32 entry = {};
    entry.dwSize = sizeof(entry);
    for (BOOL more = Process32First(snapshot, &entry); more; more = Process32Next(snapshot, &entry)) {
        if (lstrcmpiA(entry.szExeFile, exe) != 0)
            continue;
        HANDLE process = OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, entry.th32ProcessID);
        if (process == nullptr)
            continue;
        TerminateProcess(process, 1);
        WaitForSingleObject(process, 5000);
        CloseHandle(process);
    }
    CloseHandle(snapshot);
}

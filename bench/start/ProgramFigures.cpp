/*
 * Starts programs in rounds, times how long their windows take to appear, reads their private
 * memory and prints the results against a reference. A round starts a process, waits for its
 * window and for idle, takes the reading and then ends the process, so the order of those calls
 * matters. Memory figures share the bare dialog's reading kept in bare_, while the console's start
 * times are held against programs run in turns with it. The traced starts split the same time into
 * steps by reading counters from a file the program writes. Rounds that fail leave too few
 * samples, which gives a missing line instead of a figure.
 */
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
#include "WindowTree.h"

namespace {

// Bytes in a megabyte of 1024 * 1024: a reading of 5242880 bytes becomes 5.0 MB.
const double kMegabyte = 1048576.0;
// The limit of one wait, not of a round: a round that waits for window, idle and end can take
// several times this.
const DWORD kStartTimeoutMs = 30000;
const int kRounds = 5;
// The start figures are the noisiest: a few more rounds for their medians.
const int kStartRounds = 7;
// The figure's name in CheckMemoryReading spells out 16 MB, so a change here needs that text
// changed too.
const int kBallastMb = 16;

}  // namespace

// Measures nothing yet. File names are appended straight to programFolder, so it must end with a
// separator, which StartBench.cpp adds before the call.
ProgramFigures::ProgramFigures(const std::string& programFolder, const std::string& bareDialog,
                               const std::string& reference)
    : programFolder_(programFolder), bareDialog_(bareDialog), reference_(reference)
{
}

// One failed round throws away the earlier ones too and returns an empty Reading, so callers must
// test Valid() before they use a median.
ProgramFigures::Reading ProgramFigures::MeasureBare(const char* arguments, int rounds)
{
    Samples start;
    Samples memory;
    for (int round = 0; round < rounds; ++round) {
        WatchedProcess bare;
        if (!bare.Start(bareDialog_, arguments))
            return Reading();
        // The time is taken first, then memory after the idle wait, when the start's allocations
        // are over, and before Close, while the process still holds them.
        const double ms = bare.WaitVisible(kMainWindowMinWidth, kStartTimeoutMs);
        bare.WaitIdle(kStartTimeoutMs);
        const double bytes = bare.PrivateBytes();
        bare.Close(kStartTimeoutMs);
        // Tested after Close, so the dialog of a failed round is asked to close as well.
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
    // A failed measurement leaves bare_ invalid, so the next call measures again; a valid one is
    // returned without starting anything.
    if (!bare_.Valid())
        bare_ = MeasureBare("", kRounds);
    return bare_;
}

void ProgramFigures::CheckMemoryReading()
{
    const char* name = "memory reading sees a 16 MB allocation of the bare dialog";
    const Reading& plain = Bare();
    // The argument becomes "/alloc:16"; the temporary string lives until MeasureBare returns, so
    // its c_str() stays valid for the rounds.
    const Reading ballast = MeasureBare(("/alloc:" + std::to_string(kBallastMb)).c_str(), kRounds);
    if (!plain.Valid() || !ballast.Valid()) {
        FigureRecord::PrintMissing(name, "private bytes not readable");
        return;
    }
    // Taking off the plain median leaves the ballast alone: 21 MB with it and 5 MB without give 16
    // MB, a ratio of 1.0. The goal of 0.9 is met from 14.4 MB up.
    FigureRecord::Print(name, ballast.privateMb.Shifted(-plain.privateMb.Median()), kBallastMb,
                        "MB", "ratio>=0.9");
}

void ProgramFigures::ConsoleStartAndMemory()
{
    const char* startName = "console start to main window visible (services, 3 plug-ins) vs start reference";
    const char* bareName = "console start to main window visible vs bare dialog";
    const char* memoryName = "private memory after start: console with plug-ins vs bare dialog";
    const std::string console = programFolder_ + "tolvane.exe";
    // A round of the bare dialog and one of the reference before each round of
    // the console, so a load that comes and goes on the machine weighs on all alike.
    Samples bareStart;
    Samples referenceStart;
    Samples start;
    Samples memory;
    for (int round = 0; round < kStartRounds; ++round) {
        // With a single round the median is that round's own value. The reading kept by Bare()
        // would not do for the start time, as it is not taken in turns with the console.
        const Reading bare = MeasureBare("", 1);
        if (!bare.Valid())
            break;
        bareStart.Add(bare.startMs.Median());
        WatchedProcess reference;
        if (!reference.Start(reference_, ""))
            break;
        const double referenceMs = reference.WaitVisible(kMainWindowMinWidth, kStartTimeoutMs);
        reference.WaitIdle(kStartTimeoutMs);
        reference.Close(kStartTimeoutMs);
        if (referenceMs < 0.0)
            break;
        referenceStart.Add(referenceMs);
        WatchedProcess process;
        if (!process.Start(console, ""))
            break;
        const double ms = process.WaitVisible(kMainWindowMinWidth, kStartTimeoutMs);
        process.WaitIdle(kStartTimeoutMs);
        const double bytes = process.PrivateBytes();
        // The console is stopped by a second start with "/stop", so its memory has to be read
        // before this. The wait on the first process that follows keeps this console from running
        // into the next round.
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
    // Only the memory of this reading is used as a reference; the start times come from bareStart,
    // gathered in the loop.
    const Reading& bare = Bare();
    // start gets its sample at the end of a complete round, so its count tells whether the loop
    // ran through. After a break bareStart and referenceStart can be one sample ahead, and none of
    // them is printed.
    if (start.Count() < static_cast<size_t>(kStartRounds) || !bare.Valid()) {
        const char* reason = "the console, the reference or the bare dialog showed no main window";
        FigureRecord::PrintMissing(startName, reason);
        FigureRecord::PrintMissing(bareName, reason);
        FigureRecord::PrintMissing(memoryName, reason);
        return;
    }
    FigureRecord::Print(startName, start, referenceStart, "ms", "ratio<=1.2");
    FigureRecord::Print(bareName, start, bareStart, "ms", "-");
    FigureRecord::Print(memoryName, memory, bare.privateMb, "MB", "ratio<=1.5");
}

namespace {

// The steps the console traces at level 2, in order, and the lines of the table
// for the time from one to the next (the first from the process's creation).
struct StartStep {
    // The text between "start: " and " at " in the trace; it must match what the program writes,
    // letter for letter.
    const char* trace;
    const char* figure;
};
// The order counts: TraceStart subtracts neighbouring counters and rejects a step that lies before
// the one above it. The row number is also the index into TracedStart::steps and the arrays of
// parts, and row 0 is the one compared with the bare dialog.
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

// A file that cannot be opened gives an empty text; the searches for a marker then find nothing
// and report the step as missing.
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
double StepCounter(const std::string& trace, const char* program, const char* step)
{
    // For "TOLVANE" and "first paint" this is "TOLVANE: start: first paint at ", with the counter
    // right behind it. The program's name keeps lines traced under another name out.
    const std::string marker = std::string(program) + ": start: " + step + " at ";
    const std::string::size_type at = trace.find(marker);
    return at == std::string::npos ? -1.0 : std::strtod(trace.c_str() + at + marker.size(), nullptr);
}

// The bare dialog's time from creation to its runtime start; negative when unread.
double BareModulesLoadedMs(const std::string& bareDialog, const std::string& path, const LARGE_INTEGER& frequency)
{
    // The handle must be inheritable for the child to write through it. CREATE_ALWAYS empties a
    // file left from an earlier run, so an old marker cannot be read as a new one.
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
    // Read after the close, when the dialog has had its time to write the line out.
    const std::string text = ReadWhole(path);
    DeleteFileA(path.c_str());
    const std::string marker = "modules loaded at ";
    const std::string::size_type at = text.find(marker);
    if (!shown || at == std::string::npos)
        return -1.0;
    const double counter = std::strtod(text.c_str() + at + marker.size(), nullptr);
    // Ticks to milliseconds: at 10000000 ticks a second, a difference of 250000 is 25 ms.
    return (counter - bare.StartCounter()) * 1000.0 / static_cast<double>(frequency.QuadPart);
}

}  // namespace

// Starts a program with "/trace:2", its output going to a file, and reads the
// steps it traced under its name. The console is stopped by a second start
// with "/stop", the reference by closing its windows.
bool ProgramFigures::TraceStart(const std::string& program, const char* name, bool console, TracedStart* result)
{
    TracedStart& traced = *result;
    // One slot per step, so the loop below can store by index. After a false return they may be
    // filled only in part, and the caller drops the round.
    traced.steps.assign(kStartStepCount, 0.0);
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    // In the benchmark's own program folder, which the console ignores; a
    // file per start, since the news popup the console starts may inherit the handle.
    static int starts = 0;
    const std::string tracePath = programFolder_ + "bench-start-trace-" + std::to_string(++starts) + ".txt";
    SECURITY_ATTRIBUTES inherit = {sizeof(inherit), nullptr, TRUE};
    HANDLE output = CreateFileA(tracePath.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                                CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (output == INVALID_HANDLE_VALUE) {
        FigureRecord::Note("start trace: %s not made (%lu)", tracePath.c_str(), GetLastError());
        return false;
    }
    WatchedProcess process;
    const bool started = process.Start(program, "/trace:2", output);
    // The started program has its own inherited handle, so this one is not needed past the start.
    CloseHandle(output);
    if (!started) {
        FigureRecord::Note("start trace: %s not started (%lu)", name, GetLastError());
        return false;
    }
    traced.visibleMs = process.WaitVisible(kMainWindowMinWidth, kStartTimeoutMs);
    process.WaitIdle(kStartTimeoutMs);
    // The windows can be listed only while the process runs, so this comes before the stop; after
    // the idle wait, windows made late in the start are included.
    traced.windows = WindowTree::OfProcess(process.Id());
    if (console) {
        WatchedProcess stop;
        if (stop.Start(program, "/stop"))
            stop.WaitEnd(kStartTimeoutMs);
        process.WaitEnd(kStartTimeoutMs);
        // The popup may hold the trace file's handle, so it is ended before the file is read and
        // deleted, and before the next start is timed.
        EndProcessesNamed("pellow.exe");
    } else {
        process.Close(kStartTimeoutMs);
    }
    const std::string trace = ReadWhole(tracePath);
    DeleteFileA(tracePath.c_str());
    // Tested only now, so that a start without a visible window has its process stopped and its
    // trace file deleted too.
    if (traced.visibleMs < 0.0)
        return false;
    double previous = process.StartCounter();
    for (int step = 0; step < kStartStepCount; ++step) {
        const double counter = StepCounter(trace, name, kStartSteps[step].trace);
        // A missing step comes back as -1.0, below the process's own counter, so this one test
        // catches both missing and misplaced steps. Equal counters pass and give 0 ms.
        if (counter < previous) {
            FigureRecord::Note("%s start trace lacks \"%s\" (%u bytes of trace)", name, kStartSteps[step].trace,
                               static_cast<unsigned>(trace.size()));
            return false;
        }
        // Each part runs from the step before, so the parts add up to the time from creation to
        // the last step. With counters 1000, 1400 and 1500 the first two parts are 400 and 100
        // ticks.
        traced.steps[step] = (counter - previous) * 1000.0 / static_cast<double>(frequency.QuadPart);
        previous = counter;
    }
    return true;
}

void ProgramFigures::ConsoleStartBreakdown()
{
    const std::string console = programFolder_ + "tolvane.exe";
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    Samples parts[kStartStepCount];
    Samples referenceParts[kStartStepCount];
    Samples visible;
    Samples referenceVisible;
    Samples bareModules;
    for (int round = 0; round < kStartRounds; ++round) {
        TracedStart ours;
        TracedStart limit;
        // The reference goes first; if its trace fails, the console is not started at all.
        if (!TraceStart(reference_, "REFERENCE", false, &limit) || !TraceStart(console, "TOLVANE", true, &ours))
            break;
        if (round == 0) {
            // The reference is only a limit while it makes the console's windows.
            std::string difference;
            if (WindowTree::Same(ours.windows, limit.windows, &difference))
                FigureRecord::Note("the start reference makes the console's %u windows (classes, sizes, parents, order)",
                                   static_cast<unsigned>(ours.windows.size()));
            else
                FigureRecord::Note("the start reference differs from the console: %s", difference.c_str());
        }
        // Samples are added only once both traces are complete, so the console's and the
        // reference's counts stay equal.
        for (int step = 0; step < kStartStepCount; ++step) {
            parts[step].Add(ours.steps[step]);
            referenceParts[step].Add(limit.steps[step]);
        }
        visible.Add(ours.visibleMs);
        referenceVisible.Add(limit.visibleMs);
        const double bare = BareModulesLoadedMs(bareDialog_, programFolder_ + "bench-start-trace-bare.txt", frequency);
        if (bare >= 0.0)
            bareModules.Add(bare);
    }
    if (visible.Count() < static_cast<size_t>(kStartRounds)) {
        FigureRecord::PrintMissing("console start, parts", "no complete start trace");
        return;
    }
    // A failed bare reading does not end the round above, so this count can fall short; the
    // comparison is then left out and the other parts are still printed.
    if (bareModules.Count() == parts[0].Count())
        FigureRecord::Print("console start, part: load of the modules vs the bare dialog's", parts[0], bareModules,
                            "ms", "-");
    for (int step = 0; step < kStartStepCount; ++step)
        FigureRecord::Print(kStartSteps[step].figure, parts[step], referenceParts[step], "ms", "-");
    FigureRecord::Print("console start, whole, traced at level 2 (to main window visible)", visible, referenceVisible,
                        "ms", "-");
}

// A program that cannot be started is reported at once; one that shows no window or gives no
// reading ends the loop and is reported by the sample count below it.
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
        // Width 0 sets no minimum, since these dialogs need not be as wide as the console's main
        // window. For a hidden program it is enough that a window exists.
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

// Ends every process of that name it can open, whoever started it, comparing without regard to
// case. Processes started after the snapshot are not seen.
void ProgramFigures::EndProcessesNamed(const char* exe) const
{
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE)
        return;
    PROCESSENTRY32 entry = {};
    // Process32First fails unless the size is set beforehand.
    entry.dwSize = sizeof(entry);
    for (BOOL more = Process32First(snapshot, &entry); more; more = Process32Next(snapshot, &entry)) {
        if (lstrcmpiA(entry.szExeFile, exe) != 0)
            continue;
        // SYNCHRONIZE is needed for the wait below, PROCESS_TERMINATE for the ending; a process
        // that grants neither is skipped.
        HANDLE process = OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, entry.th32ProcessID);
        if (process == nullptr)
            continue;
        TerminateProcess(process, 1);
        // TerminateProcess returns before the process is gone, so up to five seconds are given for
        // it to leave before anything else is measured.
        WaitForSingleObject(process, 5000);
        CloseHandle(process);
    }
    CloseHandle(snapshot);
}

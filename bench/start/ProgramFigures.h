#pragma once
#include <string>
#include <vector>
#include "Samples.h"
#include "WindowTree.h"

// Starts the programs of one program folder and measures them against the
// bare dialog program beside this benchmark: from process creation to a
// visible window, and private memory once the start is over.
class ProgramFigures {
public:
    // Rounds of one program: milliseconds to its window, private megabytes.
    struct Reading {
        Samples startMs;
        Samples privateMb;
        bool Valid() const { return !startMs.Empty() && !privateMb.Empty(); }
    };

    // The console's main window is 448 dialog units wide, its service wait 186:
    // a window this wide is the main window.
    static const int kMainWindowMinWidth = 500;

    // The reference is the start reference program: the console's windows
    // and hook without the suite, what the console's start is held against.
    ProgramFigures(const std::string& programFolder, const std::string& bareDialog, const std::string& reference);

    // The memory reading must see memory a program deliberately holds.
    void CheckMemoryReading();
    void ConsoleStartAndMemory();
    // Where the console's start goes: its own trace at level 2 marks each step
    // with the performance counter, and the reference marks the same steps.
    void ConsoleStartBreakdown();
    // A program's memory after its start; hidden ones are read once their window exists.
    void ProgramMemory(const char* exe, const char* arguments, bool visible);

private:
    // Median of rounds of the bare dialog, measured once and kept.
    const Reading& Bare();
    Reading MeasureBare(const char* arguments, int rounds);
    void EndProcessesNamed(const char* exe) const;
    // One start at trace level 2: the time of each step from the one before,
    // the time to the visible main window and the windows made by then.
    struct TracedStart {
        std::vector<double> steps;
        double visibleMs = -1.0;
        std::vector<WindowTree::Entry> windows;
    };
    bool TraceStart(const std::string& program, const char* name, bool console, TracedStart* result);

    std::string programFolder_;
    std::string bareDialog_;
    std::string reference_;
    Reading bare_;
};

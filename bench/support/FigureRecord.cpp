/*
 * Writes results to standard output, one line each, with the fields parted by bars and the kind of
 * line in front. Samples are reduced to a median and a spread, and the overloads meet in
 * PrintLine.
 */
#include "FigureRecord.h"
#include <cstdarg>
#include <cstdio>
#include "Samples.h"

namespace FigureRecord {

namespace {

// The reference and its spread come as text, so a dash can stand where there is no number.
void PrintLine(const char* name, double ours, const char* reference, const char* unit, const char* goal,
               double oursSpread, const char* referenceSpread)
{
    std::printf("figure|%s|%.3f|%s|%s|%s|%.1f|%s\n", name, ours, reference, unit, goal, oursSpread,
                referenceSpread);
    // Flushed line by line, so redirected output keeps the finished figures if the run breaks off.
    std::fflush(stdout);
}

}  // namespace

void Print(const char* name, const Samples& ours, const Samples& reference, const char* unit,
           const char* goal)
{
    char value[32];
    char spread[32];
    std::snprintf(value, sizeof value, "%.3f", reference.Median());
    std::snprintf(spread, sizeof spread, "%.1f", reference.SpreadPercent());
    PrintLine(name, ours.Median(), value, unit, goal, ours.SpreadPercent(), spread);
}

void Print(const char* name, const Samples& ours, double reference, const char* unit, const char* goal)
{
    char value[32];
    std::snprintf(value, sizeof value, "%.3f", reference);
    PrintLine(name, ours.Median(), value, unit, goal, ours.SpreadPercent(), "-");
}

void PrintValue(const char* name, const Samples& ours, const char* unit, const char* goal)
{
    PrintLine(name, ours.Median(), "-", unit, goal, ours.SpreadPercent(), "-");
}

void PrintMissing(const char* name, const char* reason)
{
    // Six fields instead of eight, the reason last.
    std::printf("figure|%s|-|-|-|%s\n", name, reason);
    std::fflush(stdout);
}

void Note(const char* format, ...)
{
    char text[1024];
    va_list arguments;
    va_start(arguments, format);
    // Longer text is cut to 1023 characters.
    std::vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    std::printf("note|%s\n", text);
    std::fflush(stdout);
}

}  // namespace FigureRecord

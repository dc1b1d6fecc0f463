#include "FigureRecord.h"
#include <cstdarg>
#include <cstdio>

namespace FigureRecord {

void Print(const char* name, double ours, double reference, const char* unit, const char* goal)
{
    std::printf("figure|%s|%.3f|%.3f|%s|%s\n", name, ours, reference, unit, goal);
    std::fflush(stdout);
}

void PrintValue(const char* name, double ours, const char* unit, const char* goal)
{
    std::printf("figure|%s|%.3f|-|%s|%s\n", name, ours, unit, goal);
    std::fflush(stdout);
}

void PrintMissing(const char* name, const char* reason)
{
    std::printf("figure|%s|-|-|-|%s\n", name, reason);
    std::fflush(stdout);
}

void Note(const char* format, ...)
{
    char text[1024];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    std::printf("note|%s\n", text);
    std::fflush(stdout);
}

}  // namespace FigureRecord

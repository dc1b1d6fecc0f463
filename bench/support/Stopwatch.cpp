/*
 * Times an interval as the difference of two performance counter readings, the first taken at
 * construction or the last Restart.
 */
#include "Stopwatch.h"

Stopwatch::Stopwatch()
{
    QueryPerformanceFrequency(&frequency_);
    Restart();
}

void Stopwatch::Restart()
{
    QueryPerformanceCounter(&start_);
}

double Stopwatch::ElapsedMs() const
{
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    return static_cast<double>(now.QuadPart - start_.QuadPart) * 1000.0 /
           static_cast<double>(frequency_.QuadPart);
}

#pragma once
#include <windows.h>

// Elapsed time from the performance counter, in milliseconds.
class Stopwatch {
public:
    Stopwatch();
    void Restart();
    double ElapsedMs() const;

private:
    LARGE_INTEGER start_;
    LARGE_INTEGER frequency_;
};

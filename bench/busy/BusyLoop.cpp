// bench_busy.exe <milliseconds>: computes without pause for that long and ends.
// The CPU reading of the idle console first has to see this load.
#include <windows.h>
#include <cstdlib>

int main(int argc, char** argv)
{
    const DWORD duration = argc > 1 ? static_cast<DWORD>(std::strtoul(argv[1], nullptr, 10)) : 3000;
    const DWORD start = GetTickCount();
    volatile unsigned long counter = 0;
    while (GetTickCount() - start < duration) {
        for (int i = 0; i < 100000; ++i)
            counter = counter + 1;
    }
    return counter == 0 ? 1 : 0;
}

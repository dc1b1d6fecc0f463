#include "TraceLog.h"

#include <windows.h>

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace {

std::atomic<int> traceLevel{0};

// One line: at most 4094 characters of message, its line end and the NUL.
const size_t kLineBuffer = 4096;

} // namespace

void TraceLog::SetLevel(int level)
{
    traceLevel.store(level, std::memory_order_relaxed);
}

int TraceLog::GetLevel()
{
    return traceLevel.load(std::memory_order_relaxed);
}

void TraceLog::Write(const char* format, ...)
{
    if (GetLevel() == 0 || !format) return;

    char line[kLineBuffer];
    va_list args;
    va_start(args, format);
    // One byte less than the buffer, so a cut message still has room for "\n".
    const int formatted = std::vsnprintf(line, sizeof line - 1, format, args);
    va_end(args);
    if (formatted < 0) return;
    line[sizeof line - 2] = '\0';
    size_t length = std::strlen(line);
    if (length == 0 || line[length - 1] != '\n') {
        line[length++] = '\n';
        line[length] = '\0';
    }

    OutputDebugStringA(line);
    // Straight to the handle, bypassing stdio buffers: a redirected standard
    // output then has every line even when the program ends abruptly. Each line
    // is a single write, so lines of different threads do not interleave.
    HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
    if (output && output != INVALID_HANDLE_VALUE) {
        DWORD written = 0;
        WriteFile(output, line, static_cast<DWORD>(length), &written, nullptr);
    }
}

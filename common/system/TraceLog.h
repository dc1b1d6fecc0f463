#pragma once
// Process-wide diagnostic trace: silent at level 0, otherwise each line goes
// to the debugger output and to the standard output.
class TraceLog {
public:
    static void SetLevel(int level);
    static int GetLevel();
    static void Write(const char* format, ...) __attribute__((format(printf, 1, 2)));
};

#pragma once
#include "ScopedHandle.h"

// Starts a program, the one way the suite does: the executable's path as the
// application name, an optional command line (" stop", or the program's own
// quoted name), no inherited handles, default environment and folder.
class ProgramLauncher {
public:
    // True when the process was created; its handle goes to process when given.
    static bool Start(const char* path, const char* commandLine, ScopedHandle* process = nullptr);
};

#pragma once
#include "ScopedHandle.h"

// Starts a program the way the replacer starts services and modules: the
// executable's path as the application name, an optional command line (" stop"),
// no inherited handles, default environment and folder.
class ProgramLauncher {
public:
    // True when the process was created; its handle goes to process when given.
    static bool Start(const char* path, const char* commandLine, ScopedHandle* process = nullptr);
};

#pragma once
#include "ScopedHandle.h"

// Starts a program, the one way the suite does: the executable's path as the
// application name, an optional command line (" stop", or the program's own
// quoted name), no inherited handles, default environment and folder.
class ProgramLauncher {
public:
    // True when the process was created; its handle goes to process when given.
    static bool Start(const char* path, const char* commandLine, ScopedHandle* process = nullptr);
    // The same as the user of a primary token, on the interactive desktop of
    // the token's session (Windows NT; the calls are looked up at run time).
    // False when the process could not be created that way; it is then not
    // started with this process's own rights instead.
    static bool StartAs(HANDLE token, const char* path, const char* commandLine, ScopedHandle* process = nullptr);
};

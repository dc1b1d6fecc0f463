#pragma once
#include <windows.h>
#include "RestartIdentity.h"
#include "ScopedHandle.h"

// The token a module ran with, taken from its process while it still runs (when
// it answers), as a primary token that a program can be started with, and the
// rights that tokens grant. The calls that the oldest systems lack are looked
// up at run time; on Windows 9x there are no tokens at all.
class ModuleToken {
public:
    // Takes the process's token; false (token left empty) when it cannot be had.
    static bool Take(HANDLE process, ScopedHandle* token, RestartIdentity::Rights* rights);
    // The rights of fernix's own process.
    static RestartIdentity::Rights OfReplacer();

private:
    static RestartIdentity::Rights RightsOf(HANDLE token);
};

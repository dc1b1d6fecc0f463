// A plug-in library that does nothing: the start reference loads three of
// them, as the console loads its three, to hold the system's cost of loading
// a library and calling its entry point.
#include <HaldrexPlugin.h>

extern "C" intptr_t HALDREX_STDCALL process_data(int, intptr_t) { return 1; }

#pragma once
#include <windows.h>

// The record that the suite's running services share with tethra, in a named
// file mapping (a kernel object both Windows families have). A service counts
// itself in while it runs; tethra counts the connections it opens there, so
// the services, and a test, can see every connection that was never closed.
struct ServiceLinkRecord {
    LONG servicesRunning;  // services that announced themselves and still run
    LONG openConnections;  // opened through tethra and not yet released
    LONG opened;           // every successful open since the record exists
    LONG released;         // open connections released (ordinal 15, or 2 alone)
    LONG closed;           // open connections closed (ordinal 2)
};
static_assert(sizeof(ServiceLinkRecord) == 20, "the record is shared by 32-bit and 64-bit processes");

// No backslash: Windows 9x and NT 4.0 refuse one in an object name.
const char kServiceLinkName[] = "HaldrexServiceLink";

// tethra.dll: connections to the suite's services. A running service keeps a
// named shared record (ServiceLinkRecord); a connection is this process's view
// of it, counted there while open.
#include <windows.h>
#include "ConnectionTable.h"
#include "tethra.h"

namespace {
ConnectionTable connections;
}

extern "C" int __cdecl TethraConnect(int)
{
    return connections.Open();
}

extern "C" int __cdecl TethraRelease(int connection)
{
    return connections.Release(connection) ? 1 : 0;
}

extern "C" int __cdecl TethraClose(int connection)
{
    return connections.Close(connection) ? 1 : 0;
}

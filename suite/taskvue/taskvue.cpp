// taskvue.dll: finds processes and their executables. A path comes from the
// system's own record of the process where the system keeps one (XP on); else,
// like a name, from the first way this system offers: tool-help (Windows 9x,
// 2000 on), the process status library (NT 4.0 where installed), or ntdll's
// native queries (any NT).
#include <windows.h>
#include "NativeProcessQuery.h"
#include "PsapiProcessQuery.h"
#include "SystemImageQuery.h"
#include "ToolhelpProcessQuery.h"
#include "taskvue.h"

namespace {

template <typename Result, typename Work>
Result WithProcessQuery(Work work)
{
    ToolhelpProcessQuery toolhelp;
    if (toolhelp.IsAvailable())
        return work(toolhelp);
    PsapiProcessQuery psapi;
    if (psapi.IsAvailable())
        return work(psapi);
    NativeProcessQuery native;
    return work(native);
}

}  // namespace

extern "C" int __cdecl TaskvueProcessPath(unsigned long processId, char* path)
{
    if (path == nullptr)
        return 0;
    path[0] = '\0';
    if (processId == 0)
        return 0;
    SystemImageQuery system;
    if (system.IsAvailable())
        return system.ProcessPath(processId, path) ? 1 : 0;
    return WithProcessQuery<int>([&](ProcessQuery& query) {
        return query.IsAvailable() && query.ProcessPath(processId, path) ? 1 : 0;
    });
}

extern "C" int __cdecl TaskvueFindProcess(const char* exeName)
{
    if (exeName == nullptr || exeName[0] == '\0')
        return -1;
    const DWORD id = WithProcessQuery<DWORD>([&](ProcessQuery& query) {
        return query.IsAvailable() ? query.FindProcess(exeName) : 0;
    });
    return id != 0 ? static_cast<int>(id) : -1;
}

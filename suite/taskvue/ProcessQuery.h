#pragma once
#include <windows.h>

// One way of listing the running processes and finding their executables.
// Windows 9x and 2000 on have the tool-help functions, NT 4.0 has the process
// status library when it was installed, and every NT has ntdll's native queries.
class ProcessQuery {
public:
    virtual ~ProcessQuery() = default;

    // Whether this system offers the functions this way needs.
    virtual bool IsAvailable() const = 0;
    // Writes the full path of the executable of `processId` into `path` (MAX_PATH
    // characters); false with `path` untouched when the process or its path is unknown.
    virtual bool ProcessPath(DWORD processId, char* path) = 0;
    // The id of a running process whose executable's file name equals `exeName`
    // without regard to case, or 0 when none runs.
    virtual DWORD FindProcess(const char* exeName) = 0;

protected:
    // The file name after the last backslash of a path.
    static const char* FileNamePart(const char* path);
    // Copies a full path (one with a folder, shorter than MAX_PATH) into `path`.
    static bool CopyFullPath(const char* text, char* path);
};

#pragma once
// The suite's process-inspection library (taskvue.dll). Both functions are
// exported by ordinal only and use the C calling convention; the import library
// binds them by ordinal, so the names here are only this build's.

#ifdef __cplusplus
extern "C" {
#endif

// Ordinal 1: writes the full path of the executable of process `processId`
// into `path` (260 characters, always terminated). 1 on success, else 0 with
// `path` left empty.
int __cdecl TaskvueProcessPath(unsigned long processId, char* path);

// Ordinal 2: the id of a running process whose executable file name equals
// `exeName` without regard to case, or -1 when none runs.
int __cdecl TaskvueFindProcess(const char* exeName);

#ifdef __cplusplus
}
#endif

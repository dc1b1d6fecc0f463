#pragma once
// The system's own file calls: Win32 in the Windows build, POSIX in the native
// one. Newer Windows calls (ReplaceFileA) are looked up at run time, so the
// programs still load on Windows 98 and NT 4.0.
#include "FileCalls.h"

class SystemFileCalls : public FileCalls {
public:
    static SystemFileCalls& Instance();

    Error GetFacts(const char* path, Facts* facts) override;
    Error ReadAll(const char* path, std::string* bytes) override;
    Error ListNames(const std::string& folder, const std::string& prefix,
                    std::vector<std::string>* names) override;
    Error CreateNew(const char* path, Handle* file) override;
    Error OpenExisting(const char* path, Handle* file) override;
    Error Write(Handle file, const char* data, size_t size) override;
    Error Truncate(Handle file, size_t size) override;
    Error Flush(Handle file) override;
    Error Close(Handle file) override;
    Error SetMarks(const char* path, const Facts& like) override;
    Error Replace(const char* newFile, const char* path, const char* backup) override;
    Error MoveReplacing(const char* from, const char* to) override;
    Error MoveAtRestart(const char* from, const char* to) override;
    Error Move(const char* from, const char* to) override;
    Error Delete(const char* path) override;
    Error FlushFolder(const std::string& folder) override;
};

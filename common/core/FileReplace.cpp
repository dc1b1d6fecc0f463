#include "FileReplace.h"

#include <string>

#ifdef _WIN32
#include <windows.h>
#else
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

#ifdef _WIN32

// Folder part of path with its trailing separator, so a file in a root
// folder gives "C:\" and not the current folder of drive C;
// "." for a bare name.
std::string FolderOf(const std::string& path)
{
    const std::string::size_type slash = path.find_last_of("\\/");
    if (slash == std::string::npos) return ".";
    return path.substr(0, slash + 1);
}

bool WriteAll(HANDLE file, const char* data, size_t size)
{
    while (size > 0) {
        const DWORD chunk = size > 0x100000 ? 0x100000 : static_cast<DWORD>(size);
        DWORD written = 0;
        if (!WriteFile(file, data, chunk, &written, nullptr) || written == 0) return false;
        data += written;
        size -= written;
    }
    return true;
}

bool WriteTemporary(const char* tempPath, const char* data, size_t size)
{
    HANDLE file = CreateFileA(tempPath, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    bool ok = WriteAll(file, data, size) && FlushFileBuffers(file);
    if (!CloseHandle(file)) ok = false;
    return ok;
}

// Windows 9x has no MoveFileEx (the call answers ERROR_CALL_NOT_IMPLEMENTED);
// there the file takes its place by renames alone. The temporary file is gone
// afterwards unless it is the only complete copy left.
bool MoveOver(const char* tempPath, const char* path)
{
    if (MoveFileExA(tempPath, path, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return true;
    if (GetLastError() != ERROR_CALL_NOT_IMPLEMENTED) {
        DeleteFileA(tempPath);
        return false;
    }
    return FileReplace::MoveIntoPlaceByRenames(tempPath, path);
}

bool WriteWholeFile(const char* path, const char* data, size_t size)
{
    // A read-only file is refused here: Windows refuses to move over it
    // anyway, but not every implementation of MoveFileEx does.
    const DWORD attributes = GetFileAttributesA(path);
    if (attributes != INVALID_FILE_ATTRIBUTES &&
        (attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY)))
        return false;

    char tempPath[MAX_PATH];
    if (!GetTempFileNameA(FolderOf(path).c_str(), "hpf", 0, tempPath)) return false;
    if (!WriteTemporary(tempPath, data, size)) {
        DeleteFileA(tempPath);
        return false;
    }
    if (attributes != INVALID_FILE_ATTRIBUTES) {
        // Keep the hidden and system marks of the file being replaced.
        SetFileAttributesA(tempPath, attributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                                                   FILE_ATTRIBUTE_ARCHIVE));
    }
    return MoveOver(tempPath, path);
}

#else

bool WriteWholeFile(const char* path, const char* data, size_t size)
{
    struct stat old;
    const bool exists = stat(path, &old) == 0;
    if (exists && (!S_ISREG(old.st_mode) || !(old.st_mode & S_IWUSR))) return false;

    std::string tempPath = std::string(path) + ".XXXXXX";
    const int fd = mkstemp(&tempPath[0]);
    if (fd < 0) return false;
    bool ok = true;
    while (ok && size > 0) {
        const ssize_t written = write(fd, data, size);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) {
            ok = false;
        } else {
            data += written;
            size -= static_cast<size_t>(written);
        }
    }
    if (ok) ok = fchmod(fd, exists ? (old.st_mode & 07777) : 0644) == 0;
    if (ok) ok = fsync(fd) == 0;
    if (close(fd) != 0) ok = false;
    if (ok) ok = std::rename(tempPath.c_str(), path) == 0;
    if (!ok) unlink(tempPath.c_str());
    return ok;
}

#endif

} // namespace

bool FileReplace::WriteWhole(const char* path, const char* data, size_t size)
{
    if (!path || !*path || (size > 0 && !data)) return false;
    return WriteWholeFile(path, data, size);
}

#ifdef _WIN32

bool FileReplace::MoveIntoPlaceByRenames(const char* newFile, const char* path)
{
    if (!newFile || !path) return false;
    if (GetFileAttributesA(path) == INVALID_FILE_ATTRIBUTES) {
        if (MoveFileA(newFile, path)) return true;
        DeleteFileA(newFile);
        return false;
    }
    // The old file steps aside under a free name of the same folder, so that it
    // can come back when the new one cannot take its place. MoveFile does not
    // replace, so the empty file that reserved the name goes first.
    char aside[MAX_PATH];
    if (!GetTempFileNameA(FolderOf(path).c_str(), "hpo", 0, aside)) {
        DeleteFileA(newFile);
        return false;
    }
    DeleteFileA(aside);
    if (!MoveFileA(path, aside)) {
        DeleteFileA(aside);
        DeleteFileA(newFile);
        return false;
    }
    if (MoveFileA(newFile, path)) {
        DeleteFileA(aside);
        return true;
    }
    if (MoveFileA(aside, path)) {
        DeleteFileA(newFile);
        return false;
    }
    // Neither copy could take the name: both stay, each complete.
    return false;
}

#endif

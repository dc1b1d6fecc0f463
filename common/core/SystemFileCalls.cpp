#include "SystemFileCalls.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <cerrno>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

SystemFileCalls& SystemFileCalls::Instance()
{
    // Built on the first call and shared by later callers; since C++11 the language makes that
    // first construction happen once even when threads race for it.
    static SystemFileCalls calls;
    return calls;
}

#ifdef _WIN32

namespace {

// ReplaceFileA's own answers when it stopped part of the way.
const DWORD kUnableToRemoveReplaced = 1175;
const DWORD kUnableToMoveReplacement = 1176;
const DWORD kUnableToMoveReplacement2 = 1177;

// Codes that call for the same reaction share a value: a missing file and a missing folder are
// both NotFound, and a write-protected disk counts as AccessDenied. Unlisted codes become Other,
// so a new case is needed only when a caller must tell it apart.
FileCalls::Error ErrorOf(DWORD code)
{
    switch (code) {
    case ERROR_SUCCESS:
        return FileCalls::Error::None;
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
        return FileCalls::Error::NotFound;
    case ERROR_ACCESS_DENIED:
    case ERROR_WRITE_PROTECT:
        return FileCalls::Error::AccessDenied;
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
        return FileCalls::Error::SharingViolation;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return FileCalls::Error::DiskFull;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
        return FileCalls::Error::Exists;
    case ERROR_CALL_NOT_IMPLEMENTED:
        return FileCalls::Error::NotImplemented;
    default:
        return FileCalls::Error::Other;
    }
}

FileCalls::Error LastError()
{
    const DWORD code = GetLastError();
    // A call that failed without saying why must not read as a success.
    return code == ERROR_SUCCESS ? FileCalls::Error::Other : ErrorOf(code);
}

HANDLE HandleOf(FileCalls::Handle file)
{
    return reinterpret_cast<HANDLE>(file);
}

// CreateFileA reports failure with INVALID_HANDLE_VALUE, not null, so that value is turned into
// kNoHandle here and callers need to test for one marker only.
FileCalls::Handle Opened(HANDLE file)
{
    return file == INVALID_HANDLE_VALUE ? FileCalls::kNoHandle : reinterpret_cast<FileCalls::Handle>(file);
}

// Present from Windows 2000 on; Windows 9x and NT 4.0 lack it.
using ReplaceFileFn = BOOL(WINAPI*)(LPCSTR, LPCSTR, LPCSTR, DWORD, LPVOID, LPVOID);

ReplaceFileFn ReplaceFileCall()
{
    // Looked up at run time because a direct import would keep the program from loading on systems
    // without the function. The answer is kept, a null one included, so the lookup happens once.
    static const ReplaceFileFn call =
        reinterpret_cast<ReplaceFileFn>(GetProcAddress(GetModuleHandleA("kernel32.dll"), "ReplaceFileA"));
    return call;
}

// Compared by characters of the ANSI code page, ignoring case as the file system does.
bool BeginsWith(const char* name, const std::string& prefix)
{
    const int length = static_cast<int>(prefix.size());
    if (lstrlenA(name) < length) return false;
    return CompareStringA(LOCALE_SYSTEM_DEFAULT, NORM_IGNORECASE | SORT_STRINGSORT, name, length, prefix.c_str(),
                          length) == CSTR_EQUAL;
}

}  // namespace

FileCalls::Error SystemFileCalls::GetFacts(const char* path, Facts* facts)
{
    *facts = Facts();
    const DWORD attributes = GetFileAttributesA(path);
    if (attributes == INVALID_FILE_ATTRIBUTES) return LastError();
    facts->exists = true;
    // Folders and devices exist but are not regular files, so exists alone does not mean that the
    // path can be handled as a file.
    facts->regular = (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)) == 0;
    facts->readOnly = (attributes & FILE_ATTRIBUTE_READONLY) != 0;
    facts->marks = attributes;
    return Error::None;
}

FileCalls::Error SystemFileCalls::ReadAll(const char* path, std::string* bytes)
{
    bytes->clear();
    // Sharing is for reading only: the open fails with SharingViolation while another program
    // holds the file open for writing, so a half-written text is not picked up.
    HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return LastError();
    Error result = Error::None;
    char chunk[16384];
    for (;;) {
        DWORD got = 0;
        if (!ReadFile(file, chunk, sizeof chunk, &got, nullptr)) {
            // The error is saved before CloseHandle, which could change the last error. Bytes read
            // so far stay in the string, so it counts as complete only when the result is None.
            result = LastError();
            break;
        }
        // A successful read of zero bytes marks the end of the file.
        if (got == 0) break;
        bytes->append(chunk, got);
    }
    CloseHandle(file);
    return result;
}

FileCalls::Error SystemFileCalls::ListNames(const std::string& folder, const std::string& prefix,
                                            std::vector<std::string>* names)
{
    names->clear();
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((folder + prefix + "*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) {
        const Error error = LastError();
        return error == Error::NotFound ? Error::None : error;
    }
    // The pattern also matches short names, and "name.*" matches "name" itself:
    // only names that do begin with the prefix, spelled as the file system
    // may spell them, are listed.
    do {
        if (BeginsWith(found.cFileName, prefix)) names->push_back(found.cFileName);
    } while (FindNextFileA(search, &found));
    FindClose(search);
    return Error::None;
}

FileCalls::Error SystemFileCalls::CreateNew(const char* path, Handle* file)
{
    *file = Opened(CreateFileA(path, GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
    // Sharing mode 0 keeps the new file closed to other opens until Close, so it must be closed
    // before it is moved or replaced into place.
    return *file == kNoHandle ? LastError() : Error::None;
}

FileCalls::Error SystemFileCalls::OpenExisting(const char* path, Handle* file)
{
    // Readers may go on reading; nobody else may write meanwhile.
    *file = Opened(CreateFileA(path, GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                               FILE_ATTRIBUTE_NORMAL, nullptr));
    return *file == kNoHandle ? LastError() : Error::None;
}

FileCalls::Error SystemFileCalls::Write(Handle file, const char* data, size_t size)
{
    while (size > 0) {
        // WriteFile takes a 32-bit count, so larger sizes go out in pieces of at most 1 MiB: 2.5
        // MiB is written as 1, 1 and 0.5. The loop advances by what was really written, which also
        // covers a short write.
        const DWORD chunk = size > 0x100000 ? 0x100000 : static_cast<DWORD>(size);
        DWORD written = 0;
        if (!WriteFile(HandleOf(file), data, chunk, &written, nullptr)) return LastError();
        // Success with no progress would repeat forever, so it is reported as a full disk.
        if (written == 0) return Error::DiskFull;
        data += written;
        size -= written;
    }
    return Error::None;
}

FileCalls::Error SystemFileCalls::Truncate(Handle file, size_t size)
{
    const unsigned long long position = size;
    LONG high = static_cast<LONG>(position >> 32);
    const DWORD low = SetFilePointer(HandleOf(file), static_cast<LONG>(position & 0xffffffffu), &high, FILE_BEGIN);
    // The low half of a valid position can equal INVALID_SET_FILE_POINTER, for example at size
    // 0xffffffff, so only the last error tells that case from a failure.
    if (low == INVALID_SET_FILE_POINTER && GetLastError() != NO_ERROR) return LastError();
    // SetEndOfFile cuts or extends at the current position, which is why the pointer is moved
    // first. Later writes continue from there.
    return SetEndOfFile(HandleOf(file)) ? Error::None : LastError();
}

FileCalls::Error SystemFileCalls::Flush(Handle file)
{
    return FlushFileBuffers(HandleOf(file)) ? Error::None : LastError();
}

FileCalls::Error SystemFileCalls::Close(Handle file)
{
    return CloseHandle(HandleOf(file)) ? Error::None : LastError();
}

FileCalls::Error SystemFileCalls::SetMarks(const char* path, const Facts& like)
{
    // A new file of its own keeps what it was created with.
    if (!like.exists) return Error::None;
    // The marks a settings file may carry; read-only files are never replaced.
    const DWORD kept = like.marks & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE);
    // With no mark left to keep, FILE_ATTRIBUTE_NORMAL is passed, the value that stands for none
    // and is valid only alone. Marks 0x23 (read-only, hidden, archive) become 0x22.
    return SetFileAttributesA(path, kept ? kept : FILE_ATTRIBUTE_NORMAL) ? Error::None : LastError();
}

FileCalls::Error SystemFileCalls::Replace(const char* newFile, const char* path, const char* backup)
{
    const ReplaceFileFn replaceFile = ReplaceFileCall();
    if (!replaceFile) return Error::NotImplemented;
    // ReplaceFileA names the file to be replaced first and the new one second, the reverse of this
    // method's own order.
    if (replaceFile(path, newFile, backup, 0, nullptr, nullptr)) return Error::None;
    const DWORD code = GetLastError();
    switch (code) {
    case kUnableToRemoveReplaced:
    case kUnableToMoveReplacement:
        // With a backup name both files keep their names: nothing changed.
        return Error::Other;
    case kUnableToMoveReplacement2:
        // Kept apart from the two codes above because the old file may already have moved to the
        // backup name, leaving nothing at path. A caller must not treat this as "nothing changed".
        return Error::Incomplete;
    case ERROR_INVALID_FUNCTION:
    case ERROR_NOT_SUPPORTED:
    case ERROR_INVALID_PARAMETER:
        // A file system that cannot replace this way (some network shares).
        return Error::NotImplemented;
    default:
        return code == ERROR_SUCCESS ? Error::Other : ErrorOf(code);
    }
}

FileCalls::Error SystemFileCalls::MoveReplacing(const char* from, const char* to)
{
    // Without MOVEFILE_COPY_ALLOWED a move to another volume fails instead of turning into a copy
    // that could stop halfway.
    return MoveFileExA(from, to, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) ? Error::None : LastError();
}

FileCalls::Error SystemFileCalls::MoveAtRestart(const char* from, const char* to)
{
    // Success means only that the move has been queued: until the restart both files stay as they
    // are, and the source must still be there by then.
    return MoveFileExA(from, to, MOVEFILE_REPLACE_EXISTING | MOVEFILE_DELAY_UNTIL_REBOOT) ? Error::None
                                                                                         : LastError();
}

FileCalls::Error SystemFileCalls::Move(const char* from, const char* to)
{
    return MoveFileA(from, to) ? Error::None : LastError();
}

FileCalls::Error SystemFileCalls::Delete(const char* path)
{
    return DeleteFileA(path) ? Error::None : LastError();
}

FileCalls::Error SystemFileCalls::FlushFolder(const std::string& folder)
{
    // The file system writes its journal of name changes when it likes; only
    // MoveFileEx can be asked to write a rename through, and ReplaceFileA and
    // MoveFileA cannot. Flushing the folder's handle writes the journal up to
    // now, the changes in that folder with it. Windows 9x opens no folder and
    // some file systems refuse the flush: the changes then last when the
    // system writes them.
    std::string name = folder.empty() ? std::string(".") : folder;
    // A folder opens by its name without the separator, except a drive's root.
    if (name.size() > 1 && (name.back() == '\\' || name.back() == '/') && name[name.size() - 2] != ':')
        name.pop_back();
    HANDLE handle = CreateFileA(name.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return LastError();
    const Error result = FlushFileBuffers(handle) ? Error::None : LastError();
    CloseHandle(handle);
    return result;
}

#else

namespace {

FileCalls::Error ErrorOf(int code)
{
    switch (code) {
    case 0:
        return FileCalls::Error::None;
    case ENOENT:
    case ENOTDIR:
        return FileCalls::Error::NotFound;
    case EACCES:
    case EPERM:
    case EROFS:
        return FileCalls::Error::AccessDenied;
    case EBUSY:
    case ETXTBSY:
        return FileCalls::Error::SharingViolation;
    case ENOSPC:
    case EDQUOT:
        return FileCalls::Error::DiskFull;
    case EEXIST:
        return FileCalls::Error::Exists;
    case ENOSYS:
        return FileCalls::Error::NotImplemented;
    default:
        return FileCalls::Error::Other;
    }
}

// An errno of 0 after a failure becomes Other, so a failed call cannot be returned as None.
FileCalls::Error LastError()
{
    return errno == 0 ? FileCalls::Error::Other : ErrorOf(errno);
}

int DescriptorOf(FileCalls::Handle file)
{
    return static_cast<int>(file);
}

FileCalls::Error Opened(int descriptor, FileCalls::Handle* file)
{
    *file = descriptor < 0 ? FileCalls::kNoHandle : descriptor;
    return descriptor < 0 ? LastError() : FileCalls::Error::None;
}

}  // namespace

FileCalls::Error SystemFileCalls::GetFacts(const char* path, Facts* facts)
{
    *facts = Facts();
    struct stat status;
    if (stat(path, &status) != 0) return LastError();
    facts->exists = true;
    facts->regular = S_ISREG(status.st_mode);
    // Only the owner's write bit counts, whoever runs the process: mode 0444 is read-only, 0644 is
    // not.
    facts->readOnly = (status.st_mode & S_IWUSR) == 0;
    // Drops the file type and keeps the permission bits with set-user, set-group and sticky, in
    // the form SetMarks hands to chmod.
    facts->marks = status.st_mode & 07777;
    return Error::None;
}

FileCalls::Error SystemFileCalls::ReadAll(const char* path, std::string* bytes)
{
    bytes->clear();
    const int descriptor = open(path, O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) return LastError();
    Error result = Error::None;
    char chunk[16384];
    for (;;) {
        const ssize_t got = read(descriptor, chunk, sizeof chunk);
        // A signal can interrupt the call before any data arrives; that is no failure, so the read
        // is tried again.
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            result = LastError();
            break;
        }
        if (got == 0) break;
        bytes->append(chunk, static_cast<size_t>(got));
    }
    close(descriptor);
    return result;
}

FileCalls::Error SystemFileCalls::ListNames(const std::string& folder, const std::string& prefix,
                                            std::vector<std::string>* names)
{
    names->clear();
    // opendir does not accept an empty path, so an empty folder is read as the current one.
    DIR* opened = opendir(folder.empty() ? "." : folder.c_str());
    if (!opened) return LastError();
    while (dirent* entry = readdir(opened)) {
        const std::string name = entry->d_name;
        if (name.compare(0, prefix.size(), prefix) == 0) names->push_back(name);
    }
    closedir(opened);
    return Error::None;
}

FileCalls::Error SystemFileCalls::CreateNew(const char* path, Handle* file)
{
    // O_EXCL makes an existing name fail with Exists instead of being opened. Mode 0600 keeps the
    // file private to its owner until SetMarks gives it its final permissions.
    return Opened(open(path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600), file);
}

FileCalls::Error SystemFileCalls::OpenExisting(const char* path, Handle* file)
{
    // The old contents stay and writing starts at byte 0, so a shorter text needs Truncate: 4
    // bytes written over 10 would leave the last 6 behind.
    return Opened(open(path, O_WRONLY | O_CLOEXEC), file);
}

FileCalls::Error SystemFileCalls::Write(Handle file, const char* data, size_t size)
{
    while (size > 0) {
        const ssize_t written = write(DescriptorOf(file), data, size);
        if (written < 0 && errno == EINTR) continue;
        if (written < 0) return LastError();
        if (written == 0) return Error::DiskFull;
        data += written;
        size -= static_cast<size_t>(written);
    }
    return Error::None;
}

FileCalls::Error SystemFileCalls::Truncate(Handle file, size_t size)
{
    return ftruncate(DescriptorOf(file), static_cast<off_t>(size)) == 0 ? Error::None : LastError();
}

FileCalls::Error SystemFileCalls::Flush(Handle file)
{
    return fsync(DescriptorOf(file)) == 0 ? Error::None : LastError();
}

FileCalls::Error SystemFileCalls::Close(Handle file)
{
    // Some file systems report a delayed write error only here, so the result matters even after
    // successful writes.
    return close(DescriptorOf(file)) == 0 ? Error::None : LastError();
}

FileCalls::Error SystemFileCalls::SetMarks(const char* path, const Facts& like)
{
    // A new file may be read by everyone and written by its owner, whatever
    // the process's file-creation mask says.
    const mode_t mode = like.exists ? static_cast<mode_t>(like.marks & 07777) : 0644;
    return chmod(path, mode) == 0 ? Error::None : LastError();
}

FileCalls::Error SystemFileCalls::Replace(const char*, const char*, const char*)
{
    // rename() keeps no more of the old file than MoveReplacing does.
    return Error::NotImplemented;
}

FileCalls::Error SystemFileCalls::MoveReplacing(const char* from, const char* to)
{
    // rename swaps the name in one step, so a reader opening the target finds either the old file
    // or the new one. Making the new name survive a power loss takes FlushFolder as well.
    return std::rename(from, to) == 0 ? Error::None : LastError();
}

FileCalls::Error SystemFileCalls::MoveAtRestart(const char*, const char*)
{
    return Error::NotImplemented;
}

FileCalls::Error SystemFileCalls::Move(const char* from, const char* to)
{
    // A link fails when the target exists, as MoveFileA does.
    if (link(from, to) != 0) return LastError();
    // Between the two calls the file has both names; if unlink fails, both remain and the error is
    // returned.
    return unlink(from) == 0 ? Error::None : LastError();
}

FileCalls::Error SystemFileCalls::Delete(const char* path)
{
    return unlink(path) == 0 ? Error::None : LastError();
}

FileCalls::Error SystemFileCalls::FlushFolder(const std::string& folder)
{
    // A rename changes the folder's entries, not the file's data, so the folder itself is opened
    // and synced.
    const int descriptor = open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0) return LastError();
    // The result is taken before close, which may change errno.
    const Error result = fsync(descriptor) == 0 ? Error::None : LastError();
    close(descriptor);
    return result;
}

#endif

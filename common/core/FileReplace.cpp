#include "FileReplace.h"

#include <cstdio>
#include <vector>

#include "FileCalls.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace {

using Error = FileCalls::Error;
using Handle = FileCalls::Handle;

const char kNewSuffix[] = ".hxnew";
const char kOldSuffix[] = ".hxold";
// Process id and count, eight hexadecimal digits each.
const size_t kTagDigits = 16;
// Names that another save of the same process or another one already took.
const int kNameAttempts = 16;

// A path cut into its folder (with its separator, or empty for the current
// folder) and the file's name.
struct PathParts {
    std::string folder;
    std::string file;
};

bool IsSeparator(char c)
{
#ifdef _WIN32
    return c == '\\' || c == '/' || c == ':';
#else
    return c == '/';
#endif
}

bool Split(const std::string& path, PathParts* parts)
{
    size_t cut = path.size();
    while (cut > 0 && !IsSeparator(path[cut - 1])) --cut;
    parts->folder = path.substr(0, cut);
    parts->file = path.substr(cut);
    return !parts->file.empty();
}

unsigned long ProcessNumber()
{
#ifdef _WIN32
    return GetCurrentProcessId();
#else
    return static_cast<unsigned long>(getpid());
#endif
}

// A name beside the file that no other save of this process has used.
std::string ScratchPath(const PathParts& parts, const char* suffix)
{
    static unsigned long count = 0;
    char tag[kTagDigits + 1];
    std::snprintf(tag, sizeof tag, "%08lx%08lx", ProcessNumber() & 0xfffffffful, ++count & 0xfffffffful);
    return parts.folder + parts.file + "." + tag + suffix;
}

bool SameName(const std::string& a, const std::string& b)
{
    if (a.size() != b.size()) return false;
#ifdef _WIN32
    // The file system ignores case; another program may spell the path otherwise.
    for (size_t i = 0; i < a.size(); ++i) {
        const char x = a[i] >= 'A' && a[i] <= 'Z' ? static_cast<char>(a[i] - 'A' + 'a') : a[i];
        const char y = b[i] >= 'A' && b[i] <= 'Z' ? static_cast<char>(b[i] - 'A' + 'a') : b[i];
        if (x != y) return false;
    }
    return true;
#else
    return a == b;
#endif
}

bool IsScratchOf(const std::string& file, const std::string& name, const char* suffix)
{
    const std::string tail = suffix;
    if (name.size() != file.size() + 1 + kTagDigits + tail.size()) return false;
    if (!SameName(name.substr(0, file.size()), file) || name[file.size()] != '.') return false;
    for (size_t i = file.size() + 1; i < file.size() + 1 + kTagDigits; ++i) {
        const char c = name[i];
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    }
    return SameName(name.substr(name.size() - tail.size()), tail);
}

// The set-aside copies of the old file that a cut save left, or the new files
// that it never put in place.
std::vector<std::string> ScratchFiles(FileCalls& calls, const PathParts& parts, const char* suffix)
{
    std::vector<std::string> names;
    std::vector<std::string> found;
    if (calls.ListNames(parts.folder, parts.file + ".", &found) != Error::None) return names;
    for (const std::string& name : found) {
        if (!suffix ? FileReplace::IsOwnScratchName(parts.file, name) : IsScratchOf(parts.file, name, suffix))
            names.push_back(parts.folder + name);
    }
    return names;
}

bool BringBackSetAside(FileCalls& calls, const char* path, const PathParts& parts)
{
    for (const std::string& aside : ScratchFiles(calls, parts, kOldSuffix)) {
        if (calls.Move(aside.c_str(), path) == Error::None) return true;
    }
    return false;
}

// What the save may do with the file it replaces; false when it must not.
bool Examine(FileCalls& calls, const char* path, const PathParts& parts, FileCalls::Facts* facts)
{
    Error examined = calls.GetFacts(path, facts);
    if (examined == Error::NotFound && BringBackSetAside(calls, path, parts))
        examined = calls.GetFacts(path, facts);
    if (examined == Error::NotFound) {
        *facts = FileCalls::Facts();
        return true;
    }
    // A read-only file is refused: the plain write would fail on it too, and
    // replacing it would go against the mark.
    return examined == Error::None && facts->regular && !facts->readOnly;
}

// Removes the new files and set-aside copies that earlier saves of this file
// left when they were cut off. A save in flight elsewhere holds its new file
// open, and the system then refuses to delete it.
void RemoveStale(FileCalls& calls, const PathParts& parts)
{
    for (const std::string& stale : ScratchFiles(calls, parts, nullptr)) calls.Delete(stale.c_str());
}

Error CreateScratch(FileCalls& calls, const PathParts& parts, std::string* path, Handle* file)
{
    Error created = Error::Exists;
    for (int attempt = 0; attempt < kNameAttempts && created == Error::Exists; ++attempt) {
        *path = ScratchPath(parts, kNewSuffix);
        created = calls.CreateNew(path->c_str(), file);
    }
    return created;
}

enum class Overwritten { NotOpened, Failed, Done };

Overwritten Overwrite(FileCalls& calls, const char* path, const char* data, size_t size)
{
    Handle file = FileCalls::kNoHandle;
    if (calls.OpenExisting(path, &file) != Error::None) return Overwritten::NotOpened;
    // Written over from the start and cut only at the end: the file never
    // shrinks before it is complete, so putting the old bytes back needs no
    // more room than the file already has.
    bool written = calls.Write(file, data, size) == Error::None && calls.Truncate(file, size) == Error::None &&
                   calls.Flush(file) == Error::None;
    if (calls.Close(file) != Error::None) written = false;
    return written ? Overwritten::Done : Overwritten::Failed;
}

// The road where the folder takes no new file but the file may be written:
// the bytes go into the file itself, as a plain write does. A failed write
// puts the old bytes back; only a cut in the middle leaves a mixed file.
bool WriteInPlace(FileCalls& calls, const char* path, const char* data, size_t size)
{
    std::string old;
    if (calls.ReadAll(path, &old) != Error::None) return false;
    switch (Overwrite(calls, path, data, size)) {
    case Overwritten::Done:
        return true;
    case Overwritten::Failed:
        Overwrite(calls, path, old.data(), old.size());
        return false;
    case Overwritten::NotOpened:
        break;
    }
    return false;
}

// Windows 9x has no call that replaces a file: the old file steps aside, the
// new one takes its name, and the old copy goes. Between the two renames the
// name is free; a save cut off there leaves both complete copies, and the
// next save or FileReplace::FinishInterrupted puts the old one back.
bool MoveByRenames(FileCalls& calls, const std::string& newFile, const char* path, const PathParts& parts,
                   bool replacing)
{
    if (!replacing) {
        if (calls.Move(newFile.c_str(), path) == Error::None) return true;
        calls.Delete(newFile.c_str());
        return false;
    }
    const std::string aside = ScratchPath(parts, kOldSuffix);
    if (calls.Move(path, aside.c_str()) != Error::None) {
        calls.Delete(newFile.c_str());
        return false;
    }
    if (calls.Move(newFile.c_str(), path) == Error::None) {
        calls.Delete(aside.c_str());
        return true;
    }
    if (calls.Move(aside.c_str(), path) == Error::None) calls.Delete(newFile.c_str());
    return false;
}

// The complete new file takes the place of path. True when path holds it.
bool PutInPlace(FileCalls& calls, const std::string& newFile, const char* path, const PathParts& parts,
                const FileCalls::Facts& facts, const char* data, size_t size)
{
    if (facts.exists) {
        const std::string backup = ScratchPath(parts, kOldSuffix);
        switch (calls.Replace(newFile.c_str(), path, backup.c_str())) {
        case Error::None:
            calls.Delete(backup.c_str());
            return true;
        case Error::NotImplemented:
        case Error::NotFound:
            break;  // renamed below
        case Error::Incomplete:
            // The old file lies under the backup name and the new one under its own.
            if (calls.MoveReplacing(newFile.c_str(), path) == Error::None) {
                calls.Delete(backup.c_str());
                return true;
            }
            if (calls.Move(backup.c_str(), path) == Error::None) calls.Delete(newFile.c_str());
            return false;
        case Error::AccessDenied:
            // The file may be written but not replaced (no right to delete it).
            calls.Delete(newFile.c_str());
            return WriteInPlace(calls, path, data, size);
        default:
            calls.Delete(newFile.c_str());
            return false;
        }
    }
    switch (calls.MoveReplacing(newFile.c_str(), path)) {
    case Error::None:
        return true;
    case Error::NotImplemented:
        return MoveByRenames(calls, newFile, path, parts, facts.exists);
    case Error::AccessDenied:
        calls.Delete(newFile.c_str());
        return facts.exists && WriteInPlace(calls, path, data, size);
    default:
        calls.Delete(newFile.c_str());
        return false;
    }
}

}  // namespace

bool FileReplace::WriteWhole(const char* path, const char* data, size_t size)
{
    if (!path || !*path || (size > 0 && !data)) return false;
    PathParts parts;
    if (!Split(path, &parts)) return false;
    FileCalls& calls = FileCalls::Current();
    FileCalls::Facts facts;
    if (!Examine(calls, path, parts, &facts)) return false;
    RemoveStale(calls, parts);

    std::string newFile;
    Handle file = FileCalls::kNoHandle;
    const Error created = CreateScratch(calls, parts, &newFile, &file);
    if (created == Error::AccessDenied && facts.exists) return WriteInPlace(calls, path, data, size);
    if (created != Error::None) return false;
    bool written = calls.Write(file, data, size) == Error::None && calls.Flush(file) == Error::None;
    if (calls.Close(file) != Error::None) written = false;
    if (written) written = calls.SetMarks(newFile.c_str(), facts) == Error::None;
    if (!written) {
        calls.Delete(newFile.c_str());
        return false;
    }
    if (!PutInPlace(calls, newFile, path, parts, facts, data ? data : "", size)) return false;
    // Until the folder is flushed a power cut may undo the renames, and the
    // old file would be back after the save answered that it is gone. A flush
    // that fails changes nothing the save could still mend: the new file is
    // in place and lasts once the system writes its folder.
    calls.FlushFolder(parts.folder);
    return true;
}

bool FileReplace::FinishInterrupted(const char* path)
{
    if (!path || !*path) return false;
    PathParts parts;
    if (!Split(path, &parts)) return false;
    FileCalls& calls = FileCalls::Current();
    FileCalls::Facts facts;
    const Error examined = calls.GetFacts(path, &facts);
    if (examined == Error::None) return true;
    return examined == Error::NotFound && BringBackSetAside(calls, path, parts);
}

bool FileReplace::IsOwnScratchName(const std::string& fileName, const std::string& name)
{
    return IsScratchOf(fileName, name, kNewSuffix) || IsScratchOf(fileName, name, kOldSuffix);
}

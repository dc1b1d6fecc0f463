/*
 * Makes a uniquely named folder under the temporary directory, reads and writes whole files in it,
 * and deletes the tree at destruction. The members that take a name work inside path_, which ends
 * in a separator so that names can simply be appended; the static ones take full paths. Listing
 * and removal both rest on EntriesOf, which hides the difference between the Windows and POSIX
 * directory calls. Files are opened in binary mode, so bytes and line ends pass unchanged.
 */
#include "ScratchFolder.h"

#include <algorithm>
#include <cstdio>
#include <sstream>
#include <stdexcept>

#ifdef _WIN32
#include <windows.h>
#else
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {
#ifdef _WIN32
const char kSeparator = '\\';
#else
const char kSeparator = '/';
#endif

std::string WithoutSeparator(std::string path)
{
    if (!path.empty() && path.back() == kSeparator) path.pop_back();
    return path;
}

// Names in a folder, "." and ".." left out; folders get a trailing separator when markFolders is set.
std::vector<std::string> EntriesOf(const std::string& folder, bool markFolders)
{
    std::vector<std::string> names;
#ifdef _WIN32
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((folder + "\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return names;
    do {
        const std::string name = found.cFileName;
        if (name == "." || name == "..") continue;
        const bool isFolder = (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
        names.push_back(markFolders && isFolder ? name + kSeparator : name);
    } while (FindNextFileA(search, &found));
    FindClose(search);
#else
    DIR* opened = opendir(folder.c_str());
    if (!opened) return names;
    while (dirent* entry = readdir(opened)) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..") continue;
        struct stat status;
        // lstat looks at a link itself, so a link to a folder is not marked as one and RemoveTree
        // does not descend into its target.
        const bool isFolder = lstat((folder + "/" + name).c_str(), &status) == 0 && S_ISDIR(status.st_mode);
        names.push_back(markFolders && isFolder ? name + kSeparator : name);
    }
    closedir(opened);
#endif
    return names;
}
// Appends to *bytes, so callers hand in an empty string. False means that the file could not be
// opened.
bool ReadWhole(const std::string& path, std::string* bytes)
{
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return false;
    char chunk[4096];
    size_t got;
    while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) bytes->append(chunk, got);
    std::fclose(file);
    return true;
}
}  // namespace

ScratchFolder::ScratchFolder(const std::string& name)
{
#ifdef _WIN32
    char temp[MAX_PATH] = "";
    GetTempPathA(MAX_PATH, temp);
    const std::string base = std::string(temp) + "haldrex-" + name + "-" + std::to_string(GetCurrentProcessId());
    // With the name "unit" and process id 1234 this tries haldrex-unit-1234-0, then -1 and so on.
    // Only a name already taken leads to another try; another error would repeat forever, so it
    // throws.
    for (int attempt = 0;; ++attempt) {
        const std::string candidate = base + "-" + std::to_string(attempt);
        if (CreateDirectoryA(candidate.c_str(), nullptr)) {
            path_ = candidate + kSeparator;
            break;
        }
        if (GetLastError() != ERROR_ALREADY_EXISTS) throw std::runtime_error("no scratch folder");
    }
#else
    std::string pattern = "/tmp/haldrex-" + name + "-XXXXXX";
    // mkdtemp replaces the six X's in place, so pattern holds the real path afterwards.
    if (!mkdtemp(&pattern[0])) throw std::runtime_error("no scratch folder");
    path_ = pattern + kSeparator;
#endif
}

// Harmless after an earlier RemoveNow: the listing of a missing folder is empty and the removal
// just fails.
ScratchFolder::~ScratchFolder() { RemoveNow(); }

std::vector<std::string> ScratchFolder::Names() const
{
    std::vector<std::string> names = EntriesOf(WithoutSeparator(path_), false);
    // The system promises no order of its own, and sorting lets tests compare whole lists.
    std::sort(names.begin(), names.end());
    return names;
}

void ScratchFolder::RemoveNow() { RemoveTree(path_); }

void ScratchFolder::RemoveTree(const std::string& path)
{
    const std::string folder = WithoutSeparator(path);
    // Contents go first, because a folder can be removed only when it is empty. Failures are not
    // reported.
    for (const std::string& entry : EntriesOf(folder, true)) {
        const std::string full = folder + kSeparator + entry;
        // The trailing separator that EntriesOf added marks a folder; the recursive call strips it
        // again.
        if (entry.back() == kSeparator) {
            RemoveTree(full);
            continue;
        }
        // Windows refuses to delete a read-only file, so the attribute is cleared first.
        SetReadOnly(full, false);
        std::remove(full.c_str());
    }
#ifdef _WIN32
    SetFileAttributesA(folder.c_str(), FILE_ATTRIBUTE_NORMAL);
    RemoveDirectoryA(folder.c_str());
#else
    rmdir(folder.c_str());
#endif
}

bool ScratchFolder::Write(const std::string& name, const std::string& bytes) const
{
    std::FILE* file = std::fopen(File(name).c_str(), "wb");
    if (!file) return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // Buffered bytes may reach the disk only at fclose, so both the write and the close must
    // succeed. The file is closed even after a short write.
    return std::fclose(file) == 0 && written;
}

std::string ScratchFolder::Read(const std::string& name) const
{
    std::string bytes;
    return ReadWhole(File(name), &bytes) ? bytes : std::string();
}

std::vector<std::string> ScratchFolder::ReadLines(const std::string& name) const
{
    std::vector<std::string> lines;
    std::istringstream stream(Read(name));
    std::string line;
    while (std::getline(stream, line)) {
        // For "start\r\n\r\nend" the result is "start" and "end": the carriage return goes first,
        // so that a blank Windows line counts as empty.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty()) lines.push_back(line);
    }
    return lines;
}

void ScratchFolder::WriteBytes(const std::string& path, const std::string& bytes)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    // Throws where Write would answer false, so a test's setup stops at once.
    if (!file) throw std::runtime_error("cannot write " + path);
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
}

std::string ScratchFolder::ReadBytes(const std::string& path)
{
    std::string bytes;
    // Unlike Read, this tells a missing file from an empty one.
    return ReadWhole(path, &bytes) ? bytes : "<missing>";
}

bool ScratchFolder::Exists(const std::string& path)
{
#ifdef _WIN32
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
#else
    return access(path.c_str(), F_OK) == 0;
#endif
}

void ScratchFolder::SetReadOnly(const std::string& path, bool readOnly)
{
#ifdef _WIN32
    // Sets the whole attribute set, so other attributes such as hidden are dropped as well.
    SetFileAttributesA(path.c_str(), readOnly ? FILE_ATTRIBUTE_READONLY : FILE_ATTRIBUTE_NORMAL);
#else
    chmod(path.c_str(), readOnly ? 0444 : 0644);
#endif
}

#ifdef _WIN32
std::string ScratchFolder::BuildFolder()
{
    char path[MAX_PATH] = "";
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    const std::string program(path);
    // The + 1 keeps the backslash: "C:\b\t.exe" gives "C:\b\", ready for a name to be appended.
    return program.substr(0, program.rfind('\\') + 1);
}

bool ScratchFolder::CopyFromBuild(const std::string& name, const std::string& targetName) const
{
    // An empty target name keeps the source's name, and FALSE lets the copy overwrite an existing
    // file.
    return CopyFileA((BuildFolder() + name).c_str(), File(targetName.empty() ? name : targetName).c_str(),
                     FALSE) != FALSE;
}
#endif

/*
 * Makes a uniquely named directory under the temp location, builds paths inside it, lists it and
 * deletes it, with separate Windows and POSIX system calls. The constructor sets path_, which
 * File, Names and RemoveNow all work from. The static helpers take full paths, such as those File
 * returns.
 */
#include "ScratchFolder.h"

#include <algorithm>
#include <cstdio>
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
} // namespace

ScratchFolder::ScratchFolder()
{
#ifdef _WIN32
    char temp[MAX_PATH];
    GetTempPathA(sizeof temp, temp);
    static unsigned counter = 0;
    for (;;) {
        char name[MAX_PATH];
        // The process id keeps concurrent programs apart and the static counter separates objects
        // within one: process 0x1a2c tries hcu1a2c_1, then hcu1a2c_2.
        std::snprintf(name, sizeof name, "%shcu%lx_%u", temp, GetCurrentProcessId(), ++counter);
        if (CreateDirectoryA(name, nullptr)) {
            path_ = name;
            break;
        }
        // Only a name already taken is worth another try; other errors could repeat forever.
        if (GetLastError() != ERROR_ALREADY_EXISTS) throw std::runtime_error("no scratch folder");
    }
#else
    // A writable array, because mkdtemp replaces the X's in place.
    char name[] = "/tmp/hcuXXXXXX";
    if (!mkdtemp(name)) throw std::runtime_error("no scratch folder");
    path_ = name;
#endif
}

ScratchFolder::~ScratchFolder()
{
    // Harmless after an explicit RemoveNow: the listing is then empty and the failed directory
    // removal is ignored.
    RemoveNow();
}

std::string ScratchFolder::File(const std::string& name) const
{
    return path_ + kSeparator + name;
}

std::vector<std::string> ScratchFolder::Names() const
{
    std::vector<std::string> names;
#ifdef _WIN32
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA(File("*").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            const std::string name = found.cFileName;
            if (name != "." && name != "..") names.push_back(name);
        } while (FindNextFileA(search, &found));
        FindClose(search);
    }
#else
    if (DIR* folder = opendir(path_.c_str())) {
        while (dirent* entry = readdir(folder)) {
            const std::string name = entry->d_name;
            if (name != "." && name != "..") names.push_back(name);
        }
        closedir(folder);
    }
#endif
    // Directory enumeration promises no order, so sorting lets callers compare lists directly.
    std::sort(names.begin(), names.end());
    return names;
}

void ScratchFolder::RemoveNow()
{
    for (const std::string& name : Names()) {
        // Windows refuses to delete a read-only file, so the flag is cleared first.
        SetReadOnly(File(name), false);
        std::remove(File(name).c_str());
    }
#ifdef _WIN32
    RemoveDirectoryA(path_.c_str());
#else
    rmdir(path_.c_str());
#endif
}

void ScratchFolder::WriteBytes(const std::string& path, const std::string& bytes)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) throw std::runtime_error("cannot write " + path);
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
}

std::string ScratchFolder::ReadBytes(const std::string& path)
{
    std::string bytes;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    // Distinguishes an absent file from an empty one, which gives "".
    if (!file) return "<missing>";
    char chunk[4096];
    size_t got;
    while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) bytes.append(chunk, got);
    std::fclose(file);
    return bytes;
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
    // Sets the whole attribute set, so flags such as hidden are dropped too.
    SetFileAttributesA(path.c_str(), readOnly ? FILE_ATTRIBUTE_READONLY : FILE_ATTRIBUTE_NORMAL);
#else
    chmod(path.c_str(), readOnly ? 0444 : 0644);
#endif
}

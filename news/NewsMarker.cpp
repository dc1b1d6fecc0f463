#include "NewsMarker.h"

#include <sys/stat.h>

namespace {

// Opens the marker in the given mode, never a read-only one. Windows refuses
// to write a read-only file even to an administrator, but POSIX lets root
// write anything; the mark (the owner's write permission) is checked first,
// so every build refuses it alike.
std::FILE* OpenMarker(const char* path, const char* mode)
{
    if (!path) return nullptr;
#ifdef _WIN32
    struct _stat status;
    if (_stat(path, &status) == 0 && !(status.st_mode & _S_IWRITE)) return nullptr;
#else
    struct stat status;
    if (stat(path, &status) == 0 && !(status.st_mode & S_IWUSR)) return nullptr;
#endif
    return std::fopen(path, mode);
}

}  // namespace

NewsMarker::NewsMarker() : known_(false), time_(0) {}

bool NewsMarker::Decode(const unsigned char* bytes, size_t size, int32_t* time)
{
    if (!bytes || size < kSize) return false;
    const uint32_t value = static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
                           static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
    *time = static_cast<int32_t>(value);
    return true;
}

void NewsMarker::Encode(int32_t time, unsigned char bytes[kSize])
{
    const uint32_t value = static_cast<uint32_t>(time);
    for (size_t i = 0; i < kSize; ++i) bytes[i] = static_cast<unsigned char>(value >> (8 * i));
}

void NewsMarker::Read(const char* markerPath)
{
    known_ = false;
    // Update mode, as the marker is kept: a file that may not be written is not trusted.
    std::FILE* file = OpenMarker(markerPath, "r+b");
    if (!file) return;
    ReadFrom(file);
    std::fclose(file);
}

void NewsMarker::ReadFrom(std::FILE* file)
{
    known_ = false;
    unsigned char bytes[kSize] = {};
    const size_t read = file ? std::fread(bytes, 1, kSize, file) : 0;
    known_ = Decode(bytes, read, &time_);
}

bool NewsMarker::ModificationTime(const char* path, int32_t* time)
{
    if (!path) return false;
#ifdef _WIN32
    struct _stat status;
    if (_stat(path, &status) != 0) return false;
#else
    struct stat status;
    if (stat(path, &status) != 0) return false;
#endif
    *time = static_cast<int32_t>(status.st_mtime);
    return true;
}

bool NewsMarker::Write(const char* markerPath, int32_t time)
{
    std::FILE* file = OpenMarker(markerPath, "wb");
    if (!file) return false;
    unsigned char bytes[kSize];
    Encode(time, bytes);
    const bool written = std::fwrite(bytes, 1, kSize, file) == kSize;
    return std::fclose(file) == 0 && written;
}

bool NewsMarker::TakeIfChanged(const char* newsPath, const char* markerPath)
{
    int32_t newsTime = 0;
    if (!ModificationTime(newsPath, &newsTime)) return false;
    if (known_ && newsTime == time_) return false;
    // Taken before the item is loaded: an item that fails to load is not tried again.
    known_ = true;
    time_ = newsTime;
    Write(markerPath, newsTime);
    return true;
}

#pragma once
// The news marker "pellow.dat": the modification time of the last news file
// taken, 4 bytes, a signed 32-bit count of seconds since 1970, little-endian.
// Plain C++ without windows.h, so it also builds natively for sanitizer and
// fuzzer runs.
#include <cstddef>
#include <cstdint>
#include <cstdio>

class NewsMarker {
public:
    static const size_t kSize = 4;

    NewsMarker();

    // Remembers the time the marker file holds. A file that cannot be opened
    // for update, or holds fewer than 4 bytes, leaves no time remembered, so
    // any news file counts as new.
    void Read(const char* markerPath);
    // The same on an open file (a failed read forgets the time).
    void ReadFrom(std::FILE* file);

    // True when the news file exists and its time differs from the remembered
    // one (only equality counts, not order). The new time is then remembered
    // and written to the marker file; a marker that cannot be written keeps
    // the time for this run only.
    bool TakeIfChanged(const char* newsPath, const char* markerPath);

    bool Known() const { return known_; }
    int32_t Time() const { return time_; }

    // The first 4 bytes as the time; false when there are fewer.
    static bool Decode(const unsigned char* bytes, size_t size, int32_t* time);
    static void Encode(int32_t time, unsigned char bytes[kSize]);
    // The file's modification time as the C runtime's file status gives it,
    // kept to 32 bits whatever width the runtime's own time type has.
    static bool ModificationTime(const char* path, int32_t* time);
    // Creates or truncates the marker and writes the 4 bytes; false on any failure.
    static bool Write(const char* markerPath, int32_t time);

private:
    bool known_;
    int32_t time_;
};

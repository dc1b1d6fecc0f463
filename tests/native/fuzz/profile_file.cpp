// ProfileFile on hostile settings files: load, read every entry the file names
// in every format, write one entry, save, and load again.
//
// The input is the file itself, so real INI files serve as seeds. The names
// read and written are taken from its lines as they stand (blanks, brackets,
// quotes and all); which of them is written, and with what, follows from a
// hash of the input.
//
// What must hold:
// - an untouched profile saves back to the same bytes, with CR LF line ends;
// - after a write, every entry reads as before, except the entry the write
//   reached (after references) and entries whose references lead there, which
//   all read one new value, and entries of a section the write created;
// - a refused write changes nothing;
// - the saved file loads again with the same values;
// - a "%d" read gives what sscanf gives for the value.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

#include "ProfileFile.h"

namespace {

const size_t kMaxNames = 12;
const size_t kValueRoom = 1100;

struct Reading {
    int result = 0;
    std::string text;
    bool operator==(const Reading& other) const
    {
        return result == other.result && text == other.text;
    }
    bool operator!=(const Reading& other) const { return !(*this == other); }
};

using Entry = std::pair<std::string, std::string>;
using Readings = std::map<Entry, Reading>;

void AddName(std::vector<std::string>* names, const std::string& name)
{
    if (names->size() >= kMaxNames) return;
    for (const std::string& known : *names) {
        if (known == name) return;
    }
    names->push_back(name);
}

std::string WithoutBlanks(const std::string& text)
{
    std::string out;
    for (char c : text) {
        if (c != ' ' && c != '\t' && c != '\r') out += c;
    }
    return out;
}

// Section names and keys as the lines spell them, raw and without blanks.
void CollectNames(const std::string& file, std::vector<std::string>* sections,
                  std::vector<std::string>* keys, std::vector<std::string>* values)
{
    size_t start = 0;
    while (start < file.size()) {
        size_t end = file.find('\n', start);
        if (end == std::string::npos) end = file.size();
        const std::string line = file.substr(start, end - start);
        start = end + 1;
        const size_t open = line.find('[');
        const size_t close = line.find(']', open == std::string::npos ? 0 : open);
        if (open != std::string::npos && close != std::string::npos) {
            const std::string name = line.substr(open + 1, close - open - 1);
            AddName(sections, name);
            AddName(sections, WithoutBlanks(name));
            continue;
        }
        const size_t equals = line.find('=');
        if (equals == std::string::npos) continue;
        AddName(keys, line.substr(0, equals));
        AddName(keys, WithoutBlanks(line.substr(0, equals)));
        AddName(values, line.substr(equals + 1));
    }
    AddName(sections, "Settings");
    AddName(sections, "LangSupport");
    AddName(keys, "Products");
    AddName(keys, "Plugin0001");
    AddName(values, "two words");
    AddName(values, "%Settings:Products");
}

uint32_t Hash(const uint8_t* data, size_t size)
{
    uint32_t hash = 2166136261u;
    for (size_t i = 0; i < size; ++i) hash = (hash ^ data[i]) * 16777619u;
    return hash;
}

Reading Read(const ProfileFile* profile, const Entry& entry, bool follow = true)
{
    std::vector<char> buffer(kValueRoom, '\x7f');
    buffer.back() = '\0';
    Reading reading;
    reading.result = ProfileFile::GetValue(profile, entry.first.c_str(), entry.second.c_str(),
                                           buffer.data(), buffer.size(), "%s", follow);
    if (reading.result == 1) reading.text = buffer.data();
    return reading;
}

Readings ReadAll(const ProfileFile* profile, const std::vector<Entry>& entries)
{
    Readings readings;
    for (const Entry& entry : entries) readings[entry] = Read(profile, entry);
    return readings;
}

// Reads in the other formats only for their memory safety: sizes exactly as
// the buffers are given, so a write past them is seen.
void ReadInEveryFormat(const ProfileFile* profile, const Entry& entry, const std::string& file)
{
    static const char* const formats[] = {"%d", "%x", "%u", "%hd", "%hhd", "%lld", "%f", "%lf",
                                          "%c", "%7c", "%3s", "%n", "%[a-z]", "%1023c", "%1024c"};
    std::vector<std::string> all(std::begin(formats), std::end(formats));
    // A format taken from the file as well.
    const size_t percent = file.find('%');
    if (percent != std::string::npos) all.push_back(file.substr(percent, 8));
    for (const std::string& format : all) {
        for (size_t size : {size_t(0), size_t(1), size_t(2), size_t(4), size_t(8), size_t(1023)}) {
            std::unique_ptr<char[]> buffer(new char[size ? size : 1]);
            ProfileFile::GetValue(profile, entry.first.c_str(), entry.second.c_str(), buffer.get(),
                                  size, format.c_str(), true);
        }
    }
}

// "%d" has a quicker road than sscanf; it must read what sscanf reads from the
// value. "%c" gives the value's first character as it stands, which tells a
// quoted value, whose quotes "%s" drops, apart.
void CheckDecimalRead(const ProfileFile* profile, const Entry& entry, const Reading& text)
{
    if (text.result != 1) return;
    char first = '\0';
    ProfileFile::GetValue(profile, entry.first.c_str(), entry.second.c_str(), &first, 1, "%c", true);
    if (first == '"') return;
    int expected = -99;
    int read = -99;
    std::sscanf(text.text.c_str(), "%d", &expected);
    ProfileFile::GetValue(profile, entry.first.c_str(), entry.second.c_str(), &read, sizeof read, "%d", true);
    if (read != expected) {
        std::fprintf(stderr, "[%s] %s: \"%s\" read as %d, sscanf reads %d\n", entry.first.c_str(),
                     entry.second.c_str(), text.text.c_str(), read, expected);
        std::abort();
    }
}

[[noreturn]] void Fail(const char* what, const Entry& entry, const Reading& before, const Reading& after)
{
    std::fprintf(stderr, "%s: [%s] %s: %d \"%s\" became %d \"%s\"\n", what, entry.first.c_str(),
                 entry.second.c_str(), before.result, before.text.c_str(), after.result,
                 after.text.c_str());
    std::abort();
}

// A save writes every line end as CR LF, as text mode does: the bytes an
// untouched file must save to.
std::string WithCrLf(const std::string& bytes)
{
    std::string out;
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\n' && (i == 0 || bytes[i - 1] != '\r')) out += '\r';
        out += bytes[i];
    }
    return out;
}

std::string TempPath()
{
    static std::string path;
    if (path.empty()) {
        // In memory where there is such a folder: a save flushes the file to its disk.
        char name[64];
        std::snprintf(name, sizeof name, "%s/haldrex-fuzz-profile-XXXXXX",
                      access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp");
        const int fd = mkstemp(name);
        if (fd >= 0) close(fd);
        path = name;
        std::atexit([] { std::remove(path.c_str()); });
    }
    return path;
}

bool WriteFile(const std::string& path, const std::string& bytes)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return std::fclose(file) == 0 && ok;
}

std::string ReadFile(const std::string& path)
{
    std::string bytes;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return bytes;
    char chunk[4096];
    size_t got;
    while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) bytes.append(chunk, got);
    std::fclose(file);
    return bytes;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 64 * 1024) return 0;
    const std::string file(reinterpret_cast<const char*>(data), size);
    const std::string path = TempPath();
    if (!WriteFile(path, file)) return 0;

    ProfilePtr profile(ProfileFile::Load(path.c_str()));
    if (!profile) std::abort();   // every readable file loads

    std::vector<std::string> sections, keys, values;
    CollectNames(file, &sections, &keys, &values);
    std::vector<Entry> entries;
    for (const std::string& section : sections) {
        for (const std::string& key : keys) entries.emplace_back(section, key);
    }
    const Readings before = ReadAll(profile.get(), entries);
    for (const auto& reading : before) CheckDecimalRead(profile.get(), reading.first, reading.second);
    for (const Entry& entry : entries) Read(profile.get(), entry, false);
    const uint32_t hash = Hash(data, size);
    ReadInEveryFormat(profile.get(), entries[hash % entries.size()], file);

    // Untouched, the file saves back byte for byte.
    if (hash % 7 == 0) {
        if (ProfileFile::Save(profile.get()) == 0 && ReadFile(path) != WithCrLf(file)) {
            std::fprintf(stderr, "untouched profile saved other bytes\n");
            std::abort();
        }
    }

    // One write.
    const Entry written = entries[(hash >> 8) % entries.size()];
    int result;
    std::string writtenText;
    if ((hash >> 20) % 3 == 0) {
        const int number = static_cast<int>(hash % 2000001u) - 1000000;
        writtenText = std::to_string(number);
        result = ProfileFile::SetValue(profile.get(), written.first.c_str(), written.second.c_str(),
                                       &number, "%d", true);
    } else {
        writtenText = values[(hash >> 16) % values.size()];
        result = ProfileFile::SetValue(profile.get(), written.first.c_str(), written.second.c_str(),
                                       writtenText.c_str(), "%s", true);
    }

    // The entries the write changed all read one new value: the entry the
    // write reached (after references) and the entries whose references lead
    // there. Other keys of a section the write created go from -1 to -2.
    const Readings after = ReadAll(profile.get(), entries);
    const Reading now = Read(profile.get(), written);
    const Reading* common = nullptr;
    for (const Entry& entry : entries) {
        const Reading& was = before.at(entry);
        const Reading& is = after.at(entry);
        if (was == is) continue;
        if (result != 1) Fail("a refused write changed an entry", entry, was, is);
        if (was.result == -1 && is.result == -2) continue;
        if (!common) common = &is;
        else if (is != *common) Fail("a write changed entries to different values", entry, was, is);
    }
    // The written entry reads that value, or as before when a later line of
    // the same key took the write.
    const Reading& writtenBefore = before.at(written);
    if (common && now != *common && now != writtenBefore) {
        std::fprintf(stderr, "written: [%s] %s\n", written.first.c_str(), written.second.c_str());
        Fail("a write changed other entries than it reads", written, writtenBefore, now);
    }
    // A key written into a section that did not exist reads back, unless the
    // value is itself a reference.
    const size_t first = writtenText.find_first_not_of(" \t");
    const bool referenceValue = first != std::string::npos && writtenText[first] == '%';
    if (result == 1 && writtenBefore.result == -1 && !referenceValue && now.result != 1)
        Fail("a key written into a new section cannot be read", written, writtenBefore, now);

    if (ProfileFile::Save(profile.get()) != 0) return 0;
    if (result != 1 && ReadFile(path) != WithCrLf(file)) {
        std::fprintf(stderr, "a refused write changed the saved bytes\n");
        std::abort();
    }
    ProfilePtr again(ProfileFile::Load(path.c_str()));
    if (!again) std::abort();
    const Readings reloaded = ReadAll(again.get(), entries);
    for (const Entry& entry : entries) {
        if (reloaded.at(entry) != after.at(entry))
            Fail("the saved file reads otherwise", entry, after.at(entry), reloaded.at(entry));
    }
    return 0;
}

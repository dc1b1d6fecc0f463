#include "StoppedRecord.h"
#include <cstdio>
#include <cstring>
#include "ProfileFile.h"

const char StoppedRecord::kSection[] = "Stopped";

namespace {

const char kServiceKey[] = "Service%04d";
const char kModuleKey[] = "Module%04d";
const char kModuleWayKey[] = "ModuleAs%04d";
const char kAsReplacer[] = "fernix";
const char kAsModuleToken[] = "own";
// Written for an entry that came from an older record, so that it reads back
// the same; any other text reads so too.
const char kNotRecorded[] = "unknown";

using Recorded = RestartIdentity::Recorded;

const char* WayText(Recorded way)
{
    switch (way) {
    case Recorded::AsReplacer:
        return kAsReplacer;
    case Recorded::AsModuleToken:
        return kAsModuleToken;
    case Recorded::NotRecorded:
    default:
        return kNotRecorded;
    }
}

// How far a way keeps fernix's rights from the module: the larger wins.
int Strictness(Recorded way)
{
    switch (way) {
    case Recorded::AsReplacer:
        return 0;
    case Recorded::NotRecorded:
        return 1;
    case Recorded::AsModuleToken:
    default:
        return 2;
    }
}

// Folds only A to Z, whatever the locale; other characters, accented letters included, must match
// byte for byte.
bool SamePath(const std::string& a, const std::string& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z')
            x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z')
            y = static_cast<char>(y - 'A' + 'a');
        if (x != y)
            return false;
    }
    return true;
}

// The index of path in list, or list->size() when it is not there.
size_t Find(const std::vector<std::string>& list, const std::string& path)
{
    size_t index = 0;
    while (index < list.size() && !SamePath(list[index], path))
        ++index;
    return index;
}

bool Add(std::vector<std::string>* list, const std::string& path)
{
    if (path.empty() || path.size() >= StoppedRecord::kMaxPath ||
        list->size() >= static_cast<size_t>(StoppedRecord::kMaxEntries) || Find(*list, path) < list->size())
        return false;
    list->push_back(path);
    return true;
}

// The record is fernix's own: its values are never references to other keys.
const bool kNoReferences = false;

// The entry under key number n, added to list as Add does; false at the end
// of the list (a missing or empty key).
bool ReadEntry(const ProfileFile* settings, const char* keyFormat, int n, std::vector<std::string>* list)
{
    char key[32];
    std::snprintf(key, sizeof(key), keyFormat, n);
    // One character more than a path may have, to see a value that is too long.
    char path[StoppedRecord::kMaxPath + 1] = {};
    if (ProfileFile::GetValue(settings, StoppedRecord::kSection, key, path, sizeof(path), "%s", kNoReferences) != 1 ||
        path[0] == '\0')
        return false;
    Add(list, path);
    return true;
}

void ReadList(const ProfileFile* settings, const char* keyFormat, std::vector<std::string>* list)
{
    for (int n = 0; n < StoppedRecord::kMaxEntries; ++n) {
        if (!ReadEntry(settings, keyFormat, n, list))
            return;
    }
}

bool WriteList(ProfileFile* settings, const char* keyFormat, const std::vector<std::string>& list)
{
    bool stored = true;
    for (int n = 0; n < StoppedRecord::kMaxEntries; ++n) {
        char key[32];
        std::snprintf(key, sizeof(key), keyFormat, n);
        if (static_cast<size_t>(n) < list.size()) {
            // One failed value is remembered in stored, but the later ones are still written.
            stored &= ProfileFile::SetValue(settings, StoppedRecord::kSection, key, list[n].c_str(), "%s",
                                            kNoReferences) == 1;
            continue;
        }
        // Past the entries: empty what an older record left, up to the first missing key.
        char old[2] = {};
        // With two entries over an older five, keys 0 and 1 are rewritten, 2 to 4 are emptied, and
        // the missing key 5 ends the loop.
        if (ProfileFile::GetValue(settings, StoppedRecord::kSection, key, old, sizeof(old), "%s", kNoReferences) != 1)
            break;
        if (old[0] != '\0')
            stored &= ProfileFile::SetValue(settings, StoppedRecord::kSection, key, "", "%s", kNoReferences) == 1;
    }
    return stored;
}

}  // namespace

StoppedRecord StoppedRecord::Read(const ProfileFile* settings)
{
    StoppedRecord record;
    ReadList(settings, kServiceKey, &record.services_);
    // Each module's way sits under the number of its key; a path listed twice
    // counts once, with the stricter way of the two.
    for (int n = 0; n < kMaxEntries; ++n) {
        std::vector<std::string> path;
        if (!ReadEntry(settings, kModuleKey, n, &path))
            break;
        char key[32];
        std::snprintf(key, sizeof(key), kModuleWayKey, n);
        char text[16] = {};
        Recorded way = Recorded::NotRecorded;
        if (ProfileFile::GetValue(settings, kSection, key, text, sizeof(text), "%s", kNoReferences) == 1) {
            if (std::strcmp(text, kAsReplacer) == 0)
                way = Recorded::AsReplacer;
            else if (std::strcmp(text, kAsModuleToken) == 0)
                way = Recorded::AsModuleToken;
        }
        if (!path.empty())
            record.AddModule(path.front(), way);
    }
    return record;
}

bool StoppedRecord::Write(ProfileFile* settings) const
{
    if (settings == nullptr)
        return false;
    // An empty record where there has never been one leaves the file as it is.
    char probe[2] = {};
    const bool hasSection =
        ProfileFile::GetValue(settings, kSection, "Service0000", probe, sizeof(probe), "%s", kNoReferences) != -1;
    if (Empty() && !hasSection)
        return true;
    std::vector<std::string> ways;
    for (Recorded way : moduleWays_)
        ways.push_back(WayText(way));
    const bool services = WriteList(settings, kServiceKey, services_);
    const bool modules = WriteList(settings, kModuleKey, modules_);
    const bool moduleWays = WriteList(settings, kModuleWayKey, ways);
    return services && modules && moduleWays;
}

bool StoppedRecord::AddService(const std::string& path) { return Add(&services_, path); }

bool StoppedRecord::AddModule(const std::string& path, Recorded way)
{
    const size_t listed = Find(modules_, path);
    if (listed < modules_.size()) {
        if (Strictness(way) > Strictness(moduleWays_[listed]))
            moduleWays_[listed] = way;
        return false;
    }
    if (!Add(&modules_, path))
        return false;
    moduleWays_.push_back(way);
    return true;
}

RestartIdentity::Recorded StoppedRecord::ModuleWay(size_t index) const
{
    return index < moduleWays_.size() ? moduleWays_[index] : Recorded::NotRecorded;
}

void StoppedRecord::Merge(const StoppedRecord& other)
{
    for (const std::string& path : other.services_)
        AddService(path);
    for (size_t n = 0; n < other.modules_.size(); ++n)
        AddModule(other.modules_[n], other.moduleWays_[n]);
}

bool StoppedRecord::operator==(const StoppedRecord& other) const
{
    return services_ == other.services_ && modules_ == other.modules_ && moduleWays_ == other.moduleWays_;
}

std::vector<std::string> StoppedRecord::ServicesInStartOrder() const
{
    return std::vector<std::string>(services_.rbegin(), services_.rend());
}

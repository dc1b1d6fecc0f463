/*
 * Holds two ordered lists of paths and carries them between memory and numbered keys in one
 * profile section. Whether a path is read, merged or added by a caller, it goes through Add, so
 * the size limits and the check for duplicates hold for both lists. Reading and writing share the
 * key formats and the rule that a list ends at its first gap. Write changes the profile in memory
 * only; the caller has to save it to disk.
 */
#include "StoppedRecord.h"
#include <cstdio>
#include <cstring>
#include "ProfileFile.h"

const char StoppedRecord::kSection[] = "Stopped";

namespace {

const char kServiceKey[] = "Service%04d";
const char kModuleKey[] = "Module%04d";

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

bool Add(std::vector<std::string>* list, const std::string& path)
{
    // The longest path accepted has 259 characters, which leaves room for the terminator in a
    // buffer of kMaxPath.
    if (path.empty() || path.size() >= StoppedRecord::kMaxPath ||
        list->size() >= static_cast<size_t>(StoppedRecord::kMaxEntries))
        return false;
    for (const std::string& each : *list) {
        if (SamePath(each, path))
            return false;
    }
    list->push_back(path);
    return true;
}

// The record is fernix's own: its values are never references to other keys.
const bool kNoReferences = false;

void ReadList(const ProfileFile* settings, const char* keyFormat, std::vector<std::string>* list)
{
    for (int n = 0; n < StoppedRecord::kMaxEntries; ++n) {
        char key[32];
        std::snprintf(key, sizeof(key), keyFormat, n);
        // One character more than a path may have, to see a value that is too long.
        char path[StoppedRecord::kMaxPath + 1] = {};
        if (ProfileFile::GetValue(settings, StoppedRecord::kSection, key, path, sizeof(path), "%s",
                                  kNoReferences) != 1 ||
            path[0] == '\0')
            return;
        // A refused value does not end the list: it uses up its number and reading goes on with
        // the next key.
        Add(list, path);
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
    ReadList(settings, kModuleKey, &record.modules_);
    return record;
}

bool StoppedRecord::Write(ProfileFile* settings) const
{
    if (settings == nullptr)
        return false;
    // An empty record where there has never been one leaves the file as it is.
    char probe[2] = {};
    // Only -1 counts as no section. After any other result an empty record still goes through
    // WriteList, which empties the old entries.
    const bool hasSection =
        ProfileFile::GetValue(settings, kSection, "Service0000", probe, sizeof(probe), "%s", kNoReferences) != -1;
    if (Empty() && !hasSection)
        return true;
    // Both lists are written before the results are combined, so a failure among the services does
    // not hold back the modules.
    const bool services = WriteList(settings, kServiceKey, services_);
    const bool modules = WriteList(settings, kModuleKey, modules_);
    return services && modules;
}

bool StoppedRecord::AddService(const std::string& path) { return Add(&services_, path); }

bool StoppedRecord::AddModule(const std::string& path) { return Add(&modules_, path); }

void StoppedRecord::Merge(const StoppedRecord& other)
{
    // A path already present keeps its place and spelling; new ones go to the end, and those past
    // kMaxEntries are dropped.
    for (const std::string& path : other.services_)
        AddService(path);
    for (const std::string& path : other.modules_)
        AddModule(path);
}

bool StoppedRecord::operator==(const StoppedRecord& other) const
{
    // Stricter than Add: another order or another letter case makes the records differ.
    return services_ == other.services_ && modules_ == other.modules_;
}

std::vector<std::string> StoppedRecord::ServicesInStartOrder() const
{
    return std::vector<std::string>(services_.rbegin(), services_.rend());
}

/*
 * Reads and rewrites the reporting values of a settings file through ProfileFile. Both readers
 * share one helper that supplies the default, while a save loads the file from its path, changes
 * the values in memory and then writes the profile back.
 */
#include "ReportingSettings.h"
#include "ProfileFile.h"

namespace {

const char kSection[] = "Settings";
const char kStatus[] = "OMBRIX_Status";
const char kCountry[] = "OMBRIX_Country";
const char kIdentifier[] = "OMBRIX_UID";
// As long as a profile line can be: a stored identifier of any length counts
// as present and is never replaced.
const size_t kIdentifierBuffer = 1024;

int ReadNumber(const ProfileFile* profile, const char* key, int fallback)
{
    // The fallback is in place before the call, so it remains the answer if GetValue stores
    // nothing.
    int value = fallback;
    ProfileFile::GetValue(profile, kSection, key, &value, sizeof(value), "%d");
    return value;
}

}  // namespace

int ReportingSettings::ReadStatus(const ProfileFile* profile) { return ReadNumber(profile, kStatus, 1); }

int ReportingSettings::ReadCountry(const ProfileFile* profile) { return ReadNumber(profile, kCountry, 0); }

int ReportingSettings::Save(const char* path, bool enabled, int country,
                            const std::function<std::string()>& newIdentifier)
{
    ProfilePtr profile(ProfileFile::Load(path));
    if (!profile) return -1;
    if (enabled) {
        ProfileFile::SetValue(profile.get(), kSection, kCountry, &country, "%d");
        char identifier[kIdentifierBuffer] = "";
        // An identifier that is there but empty counts as missing and gets a new one.
        const bool stored = ProfileFile::GetValue(profile.get(), kSection, kIdentifier, identifier,
                                                  sizeof(identifier), "%s") == 1 &&
                            identifier[0] != '\0';
        if (!stored) {
            const std::string made = newIdentifier ? newIdentifier() : std::string();
            if (!made.empty()) ProfileFile::SetValue(profile.get(), kSection, kIdentifier, made.c_str(), "%s");
        }
    }
    // Written in both cases. Switching off leaves country and identifier in the file, so switching
    // on again keeps the same identifier.
    const int status = enabled ? 1 : 0;
    ProfileFile::SetValue(profile.get(), kSection, kStatus, &status, "%d");
    return ProfileFile::Save(profile.get()) == 0 ? 0 : -1;
}

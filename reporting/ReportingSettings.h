#pragma once
// The reporting values in section "Settings" of the console's settings file:
// "OMBRIX_Status" (1 on, 0 off), "OMBRIX_Country" (CountryTable numbers) and
// "OMBRIX_UID" (the installation identifier). Plain C++ without windows.h.
#include <functional>
#include <string>

class ProfileFile;

class ReportingSettings {
public:
    // The stored values, or their defaults (on, no country) when missing.
    static int ReadStatus(const ProfileFile* profile);
    static int ReadCountry(const ProfileFile* profile);

    // Writes the user's choice into the file: the status, and when reporting
    // is on also the country and, if the file holds none yet, a new
    // identifier from newIdentifier (an empty answer writes none). The file
    // is read again first and only these keys change, so what another
    // program wrote in the meantime stays. 0 saved; -1 the file could not be
    // read or written.
    static int Save(const char* path, bool enabled, int country,
                    const std::function<std::string()>& newIdentifier);
};

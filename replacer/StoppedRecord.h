#pragma once
#include <string>
#include <vector>

#include "RestartIdentity.h"

class ProfileFile;

// What fernix has stopped and not yet started again: the executables of the
// services in the order they were stopped, and the modules that were asked to
// close. It lives in live.ini, in a section of its own ("Stopped", keys
// "Service0000", ... and "Module0000", ...), so that the updater still reads
// its "Settings" as before and a run that was cut off half-way leaves behind
// what the next run has to start again. Beside each module, "ModuleAs0000",
// ... say as whom it was to come back: "fernix" (with fernix's rights) or
// "own" (with its own token); a record of an older fernix lacks them.
//
// Window-free: the entries are texts. The file can be edited by anyone, so the
// caller checks every path again before it starts anything.
class StoppedRecord {
public:
    static const char kSection[];
    // A damaged or hand-made record must not keep a run reading for ever.
    static const int kMaxEntries = 1000;
    // Paths live in buffers of this many characters, the terminator included.
    static const size_t kMaxPath = 260;

    // The record the profile holds; empty without a profile or a section. A
    // list ends at its first missing or empty key; a value too long for a
    // path is skipped, and a path listed twice counts once.
    static StoppedRecord Read(const ProfileFile* settings);
    // Puts the record into the profile, in memory: its entries in order, and
    // every older entry after them emptied, so nothing stale reads back. With
    // an empty record and no section nothing is added. False when a value
    // could not be stored (the profile may then hold part of the record).
    bool Write(ProfileFile* settings) const;

    // Add an entry unless the list already has it (letter case ignored);
    // true when it was added. Empty paths and paths too long are refused.
    bool AddService(const std::string& path);
    // A module already listed keeps the stricter way: its own token before
    // not recorded before fernix's rights.
    bool AddModule(const std::string& path, RestartIdentity::Recorded way);
    // Adds every entry of other that this record lacks.
    void Merge(const StoppedRecord& other);

    bool Empty() const { return services_.empty() && modules_.empty(); }
    bool operator==(const StoppedRecord& other) const;
    bool operator!=(const StoppedRecord& other) const { return !(*this == other); }

    // The services in the order they were stopped.
    const std::vector<std::string>& Services() const { return services_; }
    // The services in the order they start again: the last stopped first.
    std::vector<std::string> ServicesInStartOrder() const;
    const std::vector<std::string>& Modules() const { return modules_; }
    // As whom the module Modules()[index] was to come back.
    RestartIdentity::Recorded ModuleWay(size_t index) const;

private:
    std::vector<std::string> services_;
    std::vector<std::string> modules_;
    std::vector<RestartIdentity::Recorded> moduleWays_;  // one for each module
};

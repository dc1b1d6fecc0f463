#pragma once
// File calls for tests: they pass on to the system's, except that a test can
// make the Nth call of a run fail with the error the platform would give, or
// end the run at the Nth call, and can play a system that lacks the newer
// calls (Windows 9x, NT 4.0) or a folder that takes no new file.
//
// Ending the run throws RunEnded before the chosen call does anything. From
// then on every call does nothing and fails, except that the files the run
// had open are closed, as the system closes them for a process that died; so
// whatever the unwinding runs cannot touch the disk, and the files are left
// as a cut-off process leaves them. The exception only travels inside the
// test program (the core is a static library of it).
#include <map>
#include <set>
#include <string>
#include <vector>

#include "FileCalls.h"

class FaultyFileCalls : public FileCalls {
public:
    struct RunEnded {};

    // The system's calls that this one passes on to.
    FaultyFileCalls();

    // Starts a new run: the count from zero, no fault, the system as it is.
    void Reset();
    void FailAt(int call, Error error);
    void EndRunAt(int call);
    // Ends the run at the call as a power cut does: what was not yet made to
    // last never reached the disk. Each file with unflushed bytes is left
    // empty, and the name changes (a file made, moved, replaced or deleted)
    // that no folder flush made last are undone, the last first.
    //
    // A file system that journals its folders writes the name changes to the
    // journal in the order they were made and commits it as a whole, so what
    // survives a cut is always the changes up to some point: flushing a folder
    // makes every change up to the last one in that folder last, and on
    // Windows so does the written-through MoveReplacing. Beyond that point a
    // cut may keep any number of the following changes; keptChanges says how
    // many (none is the worst case for a save that answered success, some are
    // worse for one cut in the middle). Replace counts as two changes, the old
    // file to the backup name and the new one to the file's.
    void CutPowerAt(int call, int keptChanges = 0);
    // The same cut now, after the last call; the run is over.
    void CutPowerNow(int keptChanges = 0);
    // Answers NotImplemented for Replace (no ReplaceFileA, as on NT 4.0) and
    // for MoveReplacing too (no MoveFileExA, as on Windows 9x).
    void LackReplace(bool lack) { lackReplace_ = lack; }
    void LackMoveReplacing(bool lack) { lackMoveReplacing_ = lack; }
    // CreateNew answers AccessDenied (a folder where the user may not add files).
    void RefuseNewFiles(bool refuse) { refuseNewFiles_ = refuse; }
    // Replace stops half way, as ReplaceFileA may when the new file cannot take
    // the name: the old file goes to the backup name and the call answers
    // Incomplete.
    void StopReplaceHalfWay(bool stop) { stopReplaceHalfWay_ = stop; }

    int Calls() const { return count_; }
    bool Ended() const { return ended_; }
    // Every call of the run with its arguments, for the message of a failed check.
    std::string Log() const;
    // The Nth call of the run with its arguments; empty when there was none.
    std::string CallAt(int call) const;

    Error GetFacts(const char* path, Facts* facts) override;
    Error ReadAll(const char* path, std::string* bytes) override;
    Error ListNames(const std::string& folder, const std::string& prefix,
                    std::vector<std::string>* names) override;
    Error CreateNew(const char* path, Handle* file) override;
    Error OpenExisting(const char* path, Handle* file) override;
    Error Write(Handle file, const char* data, size_t size) override;
    Error Truncate(Handle file, size_t size) override;
    Error Flush(Handle file) override;
    Error Close(Handle file) override;
    Error SetMarks(const char* path, const Facts& like) override;
    Error Replace(const char* newFile, const char* path, const char* backup) override;
    Error MoveReplacing(const char* from, const char* to) override;
    Error MoveAtRestart(const char* from, const char* to) override;
    Error Move(const char* from, const char* to) override;
    Error Delete(const char* path) override;
    Error FlushFolder(const std::string& folder) override;

private:
    // Counts the call; true when it is to go to the system, else *answer says
    // what it answers instead.
    bool Pass(const std::string& call, Error* answer);
    Error Opened(Error error, const char* path, Handle* file);
    // Unflushed bytes follow their file through renames.
    void Renamed(const std::string& from, const std::string& to);
    void LoseUnflushed();

    // A name change the disk may not have yet, and how to undo it: the file
    // under to goes back to from, or goes when it was made; then the file
    // that the change took away comes back under to, with its bytes.
    struct NameChange {
        std::string from;  // empty unless the file was moved
        std::string to;
        bool made = false;
        bool tookTarget = false;
        std::string targetBytes;
        Facts targetFacts;
    };
    // Before a change that takes away the file under path: what it held on the disk.
    void Keep(const char* path, NameChange* change);
    void Changed(NameChange change);
    // Every change up to the last one in folder lasts.
    void Settled(const std::string& folder);
    void Cut();
    void UndoChanges();

    FileCalls& system_;
    int count_ = 0;
    int failAt_ = 0;
    Error failWith_ = Error::None;
    int endAt_ = 0;
    bool powerCut_ = false;
    bool ended_ = false;
    bool lackReplace_ = false;
    bool lackMoveReplacing_ = false;
    bool refuseNewFiles_ = false;
    bool stopReplaceHalfWay_ = false;
    std::map<Handle, std::string> open_;
    std::set<std::string> unflushed_;
    std::vector<NameChange> unsettled_;
    int keptChanges_ = 0;
    std::vector<std::string> log_;
};

// Installs calls for the life of the object and puts the earlier ones back.
class InstalledFileCalls {
public:
    explicit InstalledFileCalls(FileCalls& calls) : previous_(FileCalls::Install(&calls)) {}
    ~InstalledFileCalls() { FileCalls::Install(previous_); }
    InstalledFileCalls(const InstalledFileCalls&) = delete;
    InstalledFileCalls& operator=(const InstalledFileCalls&) = delete;

private:
    FileCalls* previous_;
};

/*
 * Sends file calls on to the system's after Pass has counted and logged them and decided whether a
 * planned fault or end strikes instead. Beside the real calls it keeps what a power cut needs:
 * open_ maps handles to paths, unflushed_ holds the paths whose bytes may be lost, and unsettled_
 * lists the name changes in the order they were made. Flushes shorten these records, and Cut plays
 * the rest back on the real disk. That work goes straight to system_, so it is neither counted nor
 * logged.
 */
#include "FaultyFileCalls.h"

#include "SystemFileCalls.h"

namespace {

// The folder part of a path as the file calls are given it: up to its last
// separator, empty for the current folder.
std::string FolderOf(const std::string& path)
{
#ifdef _WIN32
    const size_t cut = path.find_last_of("\\/:");
#else
    const size_t cut = path.find_last_of('/');
#endif
    return cut == std::string::npos ? std::string() : path.substr(0, cut + 1);
}

}  // namespace

FaultyFileCalls::FaultyFileCalls() : system_(SystemFileCalls::Instance()) {}

// Clears the planned faults and the lacking-system switches as well, so a test sets these after
// Reset, not before.
void FaultyFileCalls::Reset()
{
    count_ = 0;
    failAt_ = 0;
    failWith_ = Error::None;
    endAt_ = 0;
    powerCut_ = false;
    ended_ = false;
    lackReplace_ = false;
    lackMoveReplacing_ = false;
    refuseNewFiles_ = false;
    stopReplaceHalfWay_ = false;
    log_.clear();
    unflushed_.clear();
    unsettled_.clear();
    keptChanges_ = 0;
}

// Calls are numbered from 1, as Pass counts before it compares; 0 therefore means no fault.
void FaultyFileCalls::FailAt(int call, Error error)
{
    failAt_ = call;
    failWith_ = error;
}

void FaultyFileCalls::EndRunAt(int call)
{
    endAt_ = call;
    powerCut_ = false;
}

void FaultyFileCalls::CutPowerAt(int call, int keptChanges)
{
    endAt_ = call;
    powerCut_ = true;
    keptChanges_ = keptChanges;
}

void FaultyFileCalls::CutPowerNow(int keptChanges)
{
    // After an ended run the files are already as the end left them, so a second cut does nothing.
    // Unlike a cut planned by number, this one throws nothing.
    if (ended_) return;
    powerCut_ = true;
    keptChanges_ = keptChanges;
    Cut();
}

void FaultyFileCalls::Cut()
{
    ended_ = true;
    // The order of the steps matters. Handles are closed first, so that open files don't hinder
    // the changes below. Unflushed files are emptied before the names are undone, because
    // unflushed_ knows them by their present names.
    for (const auto& file : open_) system_.Close(file.first);
    open_.clear();
    if (!powerCut_) return;
    LoseUnflushed();
    UndoChanges();
}

// Must run before the change, while the file is still there. With no file at the path, tookTarget
// stays false and the undo restores nothing. An unflushed file is kept with empty bytes, so it
// comes back empty.
void FaultyFileCalls::Keep(const char* path, NameChange* change)
{
    Facts facts;
    if (system_.GetFacts(path, &facts) != Error::None || !facts.exists) return;
    change->tookTarget = true;
    change->targetFacts = facts;
    // Bytes that were never flushed never reached the disk either.
    if (!unflushed_.count(path)) system_.ReadAll(path, &change->targetBytes);
}

void FaultyFileCalls::Changed(NameChange change)
{
    unsettled_.push_back(std::move(change));
}

void FaultyFileCalls::Settled(const std::string& folder)
{
    // Walks back to the newest change that touches the folder by either name, and drops it with
    // all before it. With changes in folders A, B, A, B, flushing A stops at last = 3 and leaves
    // only the final one; with no match last reaches 0 and nothing is dropped. The folder must be
    // spelled as FolderOf gives it, separator included.
    size_t last = unsettled_.size();
    while (last > 0 && FolderOf(unsettled_[last - 1].to) != folder &&
           (unsettled_[last - 1].from.empty() || FolderOf(unsettled_[last - 1].from) != folder))
        --last;
    unsettled_.erase(unsettled_.begin(), unsettled_.begin() + static_cast<std::ptrdiff_t>(last));
}

void FaultyFileCalls::UndoChanges()
{
    // A negative number counts as none. With three changes and one kept, the third is undone, then
    // the second.
    const size_t kept = keptChanges_ > 0 ? static_cast<size_t>(keptChanges_) : 0;
    while (unsettled_.size() > kept) {
        const NameChange change = unsettled_.back();
        unsettled_.pop_back();
        // A deletion has neither a from nor made, so it goes straight on to bringing the file
        // back.
        if (!change.from.empty())
            system_.MoveReplacing(change.to.c_str(), change.from.c_str());
        else if (change.made)
            system_.Delete(change.to.c_str());
        if (!change.tookTarget) continue;
        Handle file = kNoHandle;
        // The name has to be free for this, which is why the moved file goes back first.
        if (system_.CreateNew(change.to.c_str(), &file) != Error::None) continue;
        system_.Write(file, change.targetBytes.data(), change.targetBytes.size());
        system_.Flush(file);
        system_.Close(file);
        system_.SetMarks(change.to.c_str(), change.targetFacts);
    }
    unsettled_.clear();
}

void FaultyFileCalls::Renamed(const std::string& from, const std::string& to)
{
    const bool moved = unflushed_.erase(from) > 0;
    // The file that stood under the new name is gone, and its mark with it; only then may the
    // moved file's mark take its place.
    unflushed_.erase(to);
    if (moved) unflushed_.insert(to);
}

void FaultyFileCalls::LoseUnflushed()
{
    for (const std::string& path : unflushed_) {
        Handle file = kNoHandle;
        if (system_.OpenExisting(path.c_str(), &file) != Error::None) continue;
        system_.Truncate(file, 0);
        system_.Close(file);
    }
    unflushed_.clear();
}

std::string FaultyFileCalls::Log() const
{
    std::string text;
    // Numbers from 1, so a line of the log gives the number to pass to FailAt or EndRunAt.
    for (size_t i = 0; i < log_.size(); ++i) text += std::to_string(i + 1) + " " + log_[i] + "\n";
    return text;
}

std::string FaultyFileCalls::CallAt(int call) const
{
    return call >= 1 && static_cast<size_t>(call) <= log_.size() ? log_[call - 1] : std::string();
}

// Calls are counted and logged even when they fail or come after the end. When the same number is
// set for both, the end wins over the failure.
bool FaultyFileCalls::Pass(const std::string& call, Error* answer)
{
    ++count_;
    log_.push_back(call);
    // Calls made while RunEnded unwinds get an error, not a second exception.
    if (ended_) {
        *answer = Error::Other;
        return false;
    }
    if (count_ == endAt_) {
        // The disk takes its final state before the exception leaves, so no cleanup code runs
        // ahead of the cut.
        Cut();
        throw RunEnded();
    }
    if (count_ == failAt_) {
        *answer = failWith_;
        return false;
    }
    return true;
}

FileCalls::Error FaultyFileCalls::Opened(Error error, const char* path, Handle* file)
{
    if (error == Error::None) open_[*file] = path;
    return error;
}

FileCalls::Error FaultyFileCalls::GetFacts(const char* path, Facts* facts)
{
    Error answer;
    if (Pass(std::string("GetFacts ") + path, &answer)) return system_.GetFacts(path, facts);
    *facts = Facts();
    return answer;
}

FileCalls::Error FaultyFileCalls::ReadAll(const char* path, std::string* bytes)
{
    Error answer;
    if (Pass(std::string("ReadAll ") + path, &answer)) return system_.ReadAll(path, bytes);
    bytes->clear();
    return answer;
}

FileCalls::Error FaultyFileCalls::ListNames(const std::string& folder, const std::string& prefix,
                                            std::vector<std::string>* names)
{
    Error answer;
    if (Pass("ListNames " + folder + prefix, &answer)) return system_.ListNames(folder, prefix, names);
    names->clear();
    return answer;
}

FileCalls::Error FaultyFileCalls::CreateNew(const char* path, Handle* file)
{
    Error answer;
    *file = kNoHandle;
    if (!Pass(std::string("CreateNew ") + path, &answer)) return answer;
    // Comes after Pass, so a refused creation still has its number, and a planned fault goes
    // before it.
    if (refuseNewFiles_) return Error::AccessDenied;
    const Error created = Opened(system_.CreateNew(path, file), path, file);
    if (created == Error::None) {
        NameChange change;
        change.to = path;
        change.made = true;
        Changed(change);
    }
    return created;
}

FileCalls::Error FaultyFileCalls::OpenExisting(const char* path, Handle* file)
{
    Error answer;
    *file = kNoHandle;
    if (!Pass(std::string("OpenExisting ") + path, &answer)) return answer;
    return Opened(system_.OpenExisting(path, file), path, file);
}

FileCalls::Error FaultyFileCalls::Write(Handle file, const char* data, size_t size)
{
    Error answer;
    const auto opened = open_.find(file);
    // Marked before Pass, which may cut the power at this very call and empty open_. A failed
    // write needs the mark too, as half its bytes may be in the file.
    if (opened != open_.end()) unflushed_.insert(opened->second);
    if (Pass("Write " + std::to_string(size), &answer)) return system_.Write(file, data, size);
    // A write that fails, on a full disk above all, has often written a part.
    if (!ended_ && open_.count(file)) system_.Write(file, data, size / 2);
    return answer;
}

FileCalls::Error FaultyFileCalls::Truncate(Handle file, size_t size)
{
    Error answer;
    const auto opened = open_.find(file);
    if (opened != open_.end()) unflushed_.insert(opened->second);
    if (Pass("Truncate " + std::to_string(size), &answer)) return system_.Truncate(file, size);
    return answer;
}

FileCalls::Error FaultyFileCalls::Flush(Handle file)
{
    Error answer;
    if (!Pass("Flush", &answer)) return answer;
    const Error flushed = system_.Flush(file);
    const auto opened = open_.find(file);
    // Only a flush that succeeded takes the mark away; after a failed one a power cut still
    // empties the file.
    if (flushed == Error::None && opened != open_.end()) unflushed_.erase(opened->second);
    return flushed;
}

// Closing does not flush, so the path stays in unflushed_. After the end open_ is empty, so a
// handle that Cut closed is not closed twice.
FileCalls::Error FaultyFileCalls::Close(Handle file)
{
    Error answer;
    if (Pass("Close", &answer)) {
        open_.erase(file);
        return system_.Close(file);
    }
    // A close that reports an error has still given the handle back.
    if (open_.erase(file)) system_.Close(file);
    return answer;
}

FileCalls::Error FaultyFileCalls::SetMarks(const char* path, const Facts& like)
{
    Error answer;
    if (Pass(std::string("SetMarks ") + path, &answer)) return system_.SetMarks(path, like);
    return answer;
}

FileCalls::Error FaultyFileCalls::Replace(const char* newFile, const char* path, const char* backup)
{
    Error answer;
    if (!Pass(std::string("Replace ") + newFile + " " + path, &answer)) return answer;
    // A system without MoveReplacing is taken to lack Replace too.
    if (lackReplace_ || lackMoveReplacing_) return Error::NotImplemented;
    NameChange aside;
    aside.from = path;
    aside.to = backup;
    // An earlier backup is overwritten by this change, so its contents are kept first.
    Keep(backup, &aside);
    // The new file stays under its own name, and nothing is left under path. Only the first of the
    // two changes is recorded.
    if (stopReplaceHalfWay_) {
        const Error moved = system_.Move(path, backup);
        if (moved != Error::None) return moved;
        Renamed(path, backup);
        Changed(aside);
        return Error::Incomplete;
    }
    const Error replaced = system_.Replace(newFile, path, backup);
    if (replaced == Error::None) {
        // The old file's mark must leave path before the new file's arrives; the other way round,
        // the new file's mark would be carried on to the backup.
        Renamed(path, backup);
        Renamed(newFile, path);
        // Needs no kept target: the old file went to the backup name, and undoing aside brings it
        // back.
        NameChange put;
        put.from = newFile;
        put.to = path;
        // The undo runs from the back, so put frees path before aside returns the old file to it.
        // A cut that keeps just one of the two leaves the old file under backup, the new one under
        // newFile and none under path.
        Changed(aside);
        Changed(put);
    }
    return replaced;
}

FileCalls::Error FaultyFileCalls::MoveReplacing(const char* from, const char* to)
{
    Error answer;
    if (!Pass(std::string("MoveReplacing ") + from + " " + to, &answer)) return answer;
    if (lackMoveReplacing_) return Error::NotImplemented;
    NameChange change;
    change.from = from;
    change.to = to;
    // The move destroys the target, so its bytes are read beforehand; if the move fails, the
    // record is simply dropped.
    Keep(to, &change);
    const Error moved = system_.MoveReplacing(from, to);
    if (moved != Error::None) return moved;
    Renamed(from, to);
#ifdef _WIN32
    // Asked to write through, the move reaches the disk before the call
    // answers, and with it the journal up to it.
    unsettled_.clear();
#else
    Changed(change);
#endif
    return moved;
}

// Leaves unflushed_ and unsettled_ as they are, so a power cut has nothing to undo for it.
FileCalls::Error FaultyFileCalls::MoveAtRestart(const char* from, const char* to)
{
    Error answer;
    if (!Pass(std::string("MoveAtRestart ") + from + " " + to, &answer)) return answer;
    if (lackMoveReplacing_) return Error::NotImplemented;
    return system_.MoveAtRestart(from, to);
}

FileCalls::Error FaultyFileCalls::Move(const char* from, const char* to)
{
    Error answer;
    if (!Pass(std::string("Move ") + from + " " + to, &answer)) return answer;
    const Error moved = system_.Move(from, to);
    if (moved == Error::None) {
        Renamed(from, to);
        NameChange change;
        change.from = from;
        change.to = to;
        Changed(change);
    }
    return moved;
}

FileCalls::Error FaultyFileCalls::Delete(const char* path)
{
    Error answer;
    if (!Pass(std::string("Delete ") + path, &answer)) return answer;
    NameChange change;
    change.to = path;
    // Reads the bytes while the file exists; they are what the undo writes back.
    Keep(path, &change);
    const Error deleted = system_.Delete(path);
    if (deleted == Error::None) {
        unflushed_.erase(path);
        Changed(change);
    }
    return deleted;
}

FileCalls::Error FaultyFileCalls::FlushFolder(const std::string& folder)
{
    Error answer;
    if (!Pass("FlushFolder " + folder, &answer)) return answer;
    const Error flushed = system_.FlushFolder(folder);
    // A failed folder flush, planned or real, settles nothing, and the changes can still be
    // undone.
    if (flushed == Error::None) Settled(folder);
    return flushed;
}

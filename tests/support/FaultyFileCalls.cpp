/*
 * Puts a counter and a fault switch in front of the system's file calls. Each overridden call
 * first goes through Pass, which numbers and logs it and then lets it through, answers an error in
 * its place or throws RunEnded. Two records are kept beside that: open_ maps handles to paths, so
 * an ended run can close its files, and unflushed_ holds the paths whose bytes a power cut would
 * lose. Writes and truncations add to unflushed_, flushes and deletions take away, and renames
 * carry the marks along. Faults are set after Reset, which clears them.
 */
#include "FaultyFileCalls.h"

#include "SystemFileCalls.h"

FaultyFileCalls::FaultyFileCalls() : system_(SystemFileCalls::Instance()) {}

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
}

// Calls are numbered from 1, so FailAt(3, error) lets two calls through, fails the third and lets
// the fourth through again. A call number of 0 never matches and means no fault.
void FaultyFileCalls::FailAt(int call, Error error)
{
    failAt_ = call;
    failWith_ = error;
}

// Shares endAt_ with CutPowerAt, so the later of the two settings holds.
void FaultyFileCalls::EndRunAt(int call)
{
    endAt_ = call;
    powerCut_ = false;
}

void FaultyFileCalls::CutPowerAt(int call)
{
    endAt_ = call;
    powerCut_ = true;
}

void FaultyFileCalls::Renamed(const std::string& from, const std::string& to)
{
    // The mark of the target goes with the contents that the rename replaced. The source's mark is
    // put in only after that, or it would be erased too.
    const bool moved = unflushed_.erase(from) > 0;
    unflushed_.erase(to);
    if (moved) unflushed_.insert(to);
}

void FaultyFileCalls::LoseUnflushed()
{
    for (const std::string& path : unflushed_) {
        Handle file = kNoHandle;
        // Works on system_ directly, so these steps are neither counted nor able to fail by plan.
        // A path that cannot be opened is passed over.
        if (system_.OpenExisting(path.c_str(), &file) != Error::None) continue;
        system_.Truncate(file, 0);
        system_.Close(file);
    }
    unflushed_.clear();
}

std::string FaultyFileCalls::Log() const
{
    std::string text;
    // Numbers start at 1 to match those that FailAt and EndRunAt take.
    for (size_t i = 0; i < log_.size(); ++i) text += std::to_string(i + 1) + " " + log_[i] + "\n";
    return text;
}

bool FaultyFileCalls::Pass(const std::string& call, Error* answer)
{
    ++count_;
    log_.push_back(call);
    // Calls made after the end are still counted and logged, but they get no further than this.
    if (ended_) {
        *answer = Error::Other;
        return false;
    }
    // Tested before failAt_, so when both name the same call the run ends.
    if (count_ == endAt_) {
        ended_ = true;
        for (const auto& file : open_) system_.Close(file.first);
        // With the map empty, a Close that runs during unwinding finds no entry and does not close
        // the handle a second time.
        open_.clear();
        if (powerCut_) LoseUnflushed();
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
    // Only handles that were really opened are recorded.
    if (error == Error::None) open_[*file] = path;
    return error;
}

// When Pass refuses, the result is reset, so a caller sees no stale facts; ReadAll and ListNames
// do the same.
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
    // Refused only after Pass, so the attempt still takes a number and appears in the log.
    if (refuseNewFiles_) return Error::AccessDenied;
    return Opened(system_.CreateNew(path, file), path, file);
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
    // Marked before Pass, because a power cut at this very write must already count the file as
    // unflushed. The mark also covers a failing write, which still puts down half its bytes: 5 of
    // 10.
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
    // Only a flush that succeeded clears the mark; after a failed one a power cut still empties
    // the file.
    if (flushed == Error::None && opened != open_.end()) unflushed_.erase(opened->second);
    return flushed;
}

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
    // A system without MoveReplacing is played as having no Replace either.
    if (lackReplace_ || lackMoveReplacing_) return Error::NotImplemented;
    if (stopReplaceHalfWay_) {
        // The new file keeps its own name here, so afterwards nothing stands at path.
        const Error moved = system_.Move(path, backup);
        if (moved != Error::None) return moved;
        Renamed(path, backup);
        return Error::Incomplete;
    }
    const Error replaced = system_.Replace(newFile, path, backup);
    if (replaced == Error::None) {
        // The old file's mark must move to the backup name first. In the other order the new
        // file's mark would arrive at path and then be carried on to the backup.
        Renamed(path, backup);
        Renamed(newFile, path);
    }
    return replaced;
}

FileCalls::Error FaultyFileCalls::MoveReplacing(const char* from, const char* to)
{
    Error answer;
    if (!Pass(std::string("MoveReplacing ") + from + " " + to, &answer)) return answer;
    if (lackMoveReplacing_) return Error::NotImplemented;
    const Error moved = system_.MoveReplacing(from, to);
    if (moved == Error::None) Renamed(from, to);
    return moved;
}

FileCalls::Error FaultyFileCalls::MoveAtRestart(const char* from, const char* to)
{
    Error answer;
    if (!Pass(std::string("MoveAtRestart ") + from + " " + to, &answer)) return answer;
    if (lackMoveReplacing_) return Error::NotImplemented;
    // No mark moves here: the file keeps its present name for the rest of the run.
    return system_.MoveAtRestart(from, to);
}

FileCalls::Error FaultyFileCalls::Move(const char* from, const char* to)
{
    Error answer;
    if (!Pass(std::string("Move ") + from + " " + to, &answer)) return answer;
    const Error moved = system_.Move(from, to);
    if (moved == Error::None) Renamed(from, to);
    return moved;
}

FileCalls::Error FaultyFileCalls::Delete(const char* path)
{
    Error answer;
    if (!Pass(std::string("Delete ") + path, &answer)) return answer;
    const Error deleted = system_.Delete(path);
    // A later file of the same name then starts without a mark.
    if (deleted == Error::None) unflushed_.erase(path);
    return deleted;
}

FileCalls::Error FaultyFileCalls::FlushFolder(const std::string& folder)
{
    Error answer;
    if (Pass("FlushFolder " + folder, &answer)) return system_.FlushFolder(folder);
    return answer;
}

#include "FaultyFileCalls.h"

#include "SystemFileCalls.h"

FaultyFileCalls::FaultyFileCalls() : system_(SystemFileCalls::Instance()) {}

void FaultyFileCalls::Reset()
{
    count_ = 0;
    failAt_ = 0;
    failWith_ = Error::None;
    endAt_ = 0;
    ended_ = false;
    lackReplace_ = false;
    lackMoveReplacing_ = false;
    refuseNewFiles_ = false;
    stopReplaceHalfWay_ = false;
    log_.clear();
}

void FaultyFileCalls::FailAt(int call, Error error)
{
    failAt_ = call;
    failWith_ = error;
}

void FaultyFileCalls::EndRunAt(int call)
{
    endAt_ = call;
}

std::string FaultyFileCalls::Log() const
{
    std::string text;
    for (size_t i = 0; i < log_.size(); ++i) text += std::to_string(i + 1) + " " + log_[i] + "\n";
    return text;
}

bool FaultyFileCalls::Pass(const std::string& call, Error* answer)
{
    ++count_;
    log_.push_back(call);
    if (ended_) {
        *answer = Error::Other;
        return false;
    }
    if (count_ == endAt_) {
        ended_ = true;
        for (Handle file : open_) system_.Close(file);
        open_.clear();
        throw RunEnded();
    }
    if (count_ == failAt_) {
        *answer = failWith_;
        return false;
    }
    return true;
}

FileCalls::Error FaultyFileCalls::Opened(Error error, Handle* file)
{
    if (error == Error::None) open_.insert(*file);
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
    if (refuseNewFiles_) return Error::AccessDenied;
    return Opened(system_.CreateNew(path, file), file);
}

FileCalls::Error FaultyFileCalls::OpenExisting(const char* path, Handle* file)
{
    Error answer;
    *file = kNoHandle;
    if (!Pass(std::string("OpenExisting ") + path, &answer)) return answer;
    return Opened(system_.OpenExisting(path, file), file);
}

FileCalls::Error FaultyFileCalls::Write(Handle file, const char* data, size_t size)
{
    Error answer;
    if (Pass("Write " + std::to_string(size), &answer)) return system_.Write(file, data, size);
    // A write that fails, on a full disk above all, has often written a part.
    if (!ended_ && open_.count(file)) system_.Write(file, data, size / 2);
    return answer;
}

FileCalls::Error FaultyFileCalls::Truncate(Handle file, size_t size)
{
    Error answer;
    if (Pass("Truncate " + std::to_string(size), &answer)) return system_.Truncate(file, size);
    return answer;
}

FileCalls::Error FaultyFileCalls::Flush(Handle file)
{
    Error answer;
    if (Pass("Flush", &answer)) return system_.Flush(file);
    return answer;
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
    if (lackReplace_ || lackMoveReplacing_) return Error::NotImplemented;
    if (stopReplaceHalfWay_) {
        const Error moved = system_.Move(path, backup);
        return moved == Error::None ? Error::Incomplete : moved;
    }
    return system_.Replace(newFile, path, backup);
}

FileCalls::Error FaultyFileCalls::MoveReplacing(const char* from, const char* to)
{
    Error answer;
    if (!Pass(std::string("MoveReplacing ") + from + " " + to, &answer)) return answer;
    if (lackMoveReplacing_) return Error::NotImplemented;
    return system_.MoveReplacing(from, to);
}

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
    if (Pass(std::string("Move ") + from + " " + to, &answer)) return system_.Move(from, to);
    return answer;
}

FileCalls::Error FaultyFileCalls::Delete(const char* path)
{
    Error answer;
    if (Pass(std::string("Delete ") + path, &answer)) return system_.Delete(path);
    return answer;
}

FileCalls::Error FaultyFileCalls::FlushFolder(const std::string& folder)
{
    Error answer;
    if (Pass("FlushFolder " + folder, &answer)) return system_.FlushFolder(folder);
    return answer;
}

#include "PendingFileReplacer.h"
#include <windows.h>
#include <cstdio>
#include <cstring>
#include "FileCalls.h"
#include "FileSecurity.h"
#include "FolderRights.h"
#include "HeldFolder.h"
#include "PendingOwner.h"
#include "ProfileFile.h"
#include "RenameList.h"
#include "ReplacerPath.h"
#include "ScopedFind.h"
#include "TraceLog.h"

namespace {

const size_t kMaxPath = ReplacerPath::kMaxPath;
const char kPendingSuffix[] = ".zelpnd";

// What the search pattern "*.zelpnd" matches: any name ending in the suffix,
// in any letter case. Compared by hand: it runs for every file of the tree.
bool IsPendingName(const char* name)
{
    const size_t length = std::strlen(name);
    const size_t suffix = sizeof(kPendingSuffix) - 1;
    if (length < suffix)
        return false;
    const char* tail = name + length - suffix;
    for (size_t i = 0; i < suffix; ++i) {
        const char c = tail[i];
        if ((c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c) != kPendingSuffix[i])
            return false;
    }
    return true;
}

}  // namespace

PendingFileReplacer::EntryUse PendingFileReplacer::UseOf(unsigned long attributes, const char* name)
{
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
        if (!IsPendingName(name))
            return EntryUse::Ignore;
        // Moving a link would put the link, not a file of the update, in place.
        return (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0 ? EntryUse::LinkedPending : EntryUse::Pending;
    }
    // Skips "." and "..", and any folder whose name starts with a dot. A folder
    // named "X.zelpnd" is walked as a folder, never taken for X's replacement.
    if (name[0] == '.')
        return EntryUse::Ignore;
    // A folder that leads elsewhere could lead back up: a loop of junctions in a
    // writable part of the system folder would keep the walk going for ever
    // while the services are down.
    if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0)
        return EntryUse::LinkedFolder;
    return EntryUse::Descend;
}

PendingFileReplacer::PendingFileReplacer(bool windowsNt) : windowsNt_(windowsNt) {}

void PendingFileReplacer::BuildDirectoryList(const ProfileFile* settings)
{
    directories_.clear();
    trusted_.clear();
    systemDirectory_.clear();
    char systemDirectory[kMaxPath] = {};
    const UINT length = GetSystemDirectoryA(systemDirectory, kMaxPath);
    if (length > 0 && length < kMaxPath) {
        systemDirectory_ = systemDirectory;
        directories_.push_back(systemDirectory);
        trusted_.push_back(true);
    }

    // A value that is not a number leaves the count untouched, so it starts at 0.
    int products = 0;
    if (ProfileFile::GetValue(settings, "Settings", "Products", &products, sizeof(products), "%d") != 1)
        products = 0;
    if (products > kMaxProducts) {
        TraceLog::Write("FERNIX: Products %d, only %d searched", products, kMaxProducts);
        products = kMaxProducts;
    }
    for (int i = 0; i < products; ++i) {
        char key[32];
        std::snprintf(key, sizeof(key), "PathToProd%d", i);
        // One character more than a path may have, to see a value that is too long.
        char folder[kMaxPath + 1] = {};
        if (ProfileFile::GetValue(settings, "Settings", key, folder, sizeof(folder), "%s") != 1) {
            TraceLog::Write("FERNIX: %s missing, no folder added", key);
            continue;
        }
        if (std::strlen(folder) >= kMaxPath) {
            TraceLog::Write("FERNIX: %s too long, skipped", key);
            continue;
        }
        const std::string trimmed = ReplacerPath::TrimTrailingBackslashes(folder);
        // An empty folder would make the search start at the root of the current drive.
        if (trimmed.empty()) {
            TraceLog::Write("FERNIX: %s empty, no folder added", key);
            continue;
        }
        directories_.push_back(trimmed);
        // Everything fernix does in the folder it does with administrator rights.
        std::string why;
        const FolderRights::Verdict verdict =
            FolderRights::Judge(FileSecurity::FolderFacts(trimmed, windowsNt_), &why);
        trusted_.push_back(verdict == FolderRights::Verdict::Trusted);
        if (verdict != FolderRights::Verdict::Trusted)
            TraceLog::Write("FERNIX: %s %s is not trusted, %s%s%s: nothing in it is started, stopped or replaced",
                            key, trimmed.c_str(), FolderRights::Describe(verdict), why.empty() ? "" : " ",
                            why.c_str());
    }
}

bool PendingFileReplacer::Trusted(int index) const
{
    return index >= 0 && static_cast<size_t>(index) < trusted_.size() && trusted_[index];
}

bool PendingFileReplacer::IsSystemDirectory(const char* folder) const
{
    return !systemDirectory_.empty() && lstrcmpiA(folder, systemDirectory_.c_str()) == 0;
}

int PendingFileReplacer::ReplaceAllPending()
{
    int result = 0;
    for (size_t i = 0; i < directories_.size(); ++i) {
        if (!Trusted(static_cast<int>(i))) {
            TraceLog::Write("FERNIX: %s is not trusted, not searched", directories_[i].c_str());
            continue;
        }
        result |= ReplacePendingFiles(directories_[i].c_str());
    }
    return result;
}

std::vector<std::string> PendingFileReplacer::ProductFolders() const
{
    std::vector<std::string> folders;
    for (size_t i = systemDirectory_.empty() ? 0 : 1; i < directories_.size(); ++i) {
        if (Trusted(static_cast<int>(i)))
            folders.push_back(directories_[i]);
    }
    return folders;
}

int PendingFileReplacer::ReplacePendingFiles(const char* folder)
{
    return Walk(folder, IsSystemDirectory(folder));
}

int PendingFileReplacer::Walk(const char* folder, bool systemTree)
{
    // A folder too long for the pending files' pattern is skipped as a whole,
    // even though the shorter pattern of the listing below would fit.
    char pattern[kMaxPath];
    if (!ReplacerPath::Join(folder, "*.zelpnd", pattern, sizeof(pattern)) ||
        !ReplacerPath::Join(folder, "*", pattern, sizeof(pattern))) {
        TraceLog::Write("FERNIX: folder path too long, skipped: %s", folder);
        return 0;
    }
    // Held until the walk below it is done; a link is never entered.
    HeldFolder held;
    if (windowsNt_) {
        if (!held.Open(folder)) {
            TraceLog::Write("FERNIX: %s changed or cannot be held, not searched", folder);
            return 0;
        }
    }
    // One listing per folder gives both its pending files and its subfolders;
    // searching twice cost a third more time on large trees. The search is
    // closed before anything moves, and the pending files still go first.
    std::vector<std::string> pending;
    std::vector<std::string> subfolders;
    {
        WIN32_FIND_DATAA found;
        ScopedFind search(FindFirstFileA(pattern, &found));
        for (bool more = search.IsValid(); more; more = FindNextFileA(search.Get(), &found) != FALSE) {
            const EntryUse use = UseOf(found.dwFileAttributes, found.cFileName);
            if (use == EntryUse::Ignore)
                continue;
            if (use == EntryUse::LinkedFolder) {
                TraceLog::Write("FERNIX: %s\\%s is a link, not searched", folder, found.cFileName);
                continue;
            }
            if (use == EntryUse::LinkedPending) {
                TraceLog::Write("FERNIX: %s\\%s is a link, left alone", folder, found.cFileName);
                continue;
            }
            const bool isFolder = use == EntryUse::Descend;
            char path[kMaxPath];
            if (!ReplacerPath::Join(folder, found.cFileName, path, sizeof(path))) {
                TraceLog::Write("FERNIX: path too long, skipped: %s\\%s", folder, found.cFileName);
                continue;
            }
            (isFolder ? subfolders : pending).push_back(path);
        }
    }
    // What was listed must be the folder that was entered: a folder swapped for
    // another, or for a link, while it was listed is left with all it held.
    HeldFolder::Identity now;
    if (windowsNt_ && (!HeldFolder::IdentityOf(folder, &now) || now != held.Id())) {
        TraceLog::Write("FERNIX: %s changed while it was searched, left", folder);
        return 0;
    }
    int result = 0;
    for (const std::string& source : pending)
        result |= ReplaceOnePending(source.c_str(), systemTree);
    for (const std::string& subfolder : subfolders)
        result |= Walk(subfolder.c_str(), systemTree);
    return result;
}

bool PendingFileReplacer::OwnedByAdministrator(const char* pending, const char* target) const
{
    // A target that does not exist yet is a file the update adds.
    const bool targetExists = GetFileAttributesA(target) != INVALID_FILE_ATTRIBUTES;
    for (const char* path : {pending, target}) {
        if (path == target && !targetExists)
            break;
        std::string owner;
        const bool known = windowsNt_ && FileSecurity::Owner(path, &owner);
        switch (PendingOwner::Decide(windowsNt_, known, owner)) {
        case PendingOwner::Decision::Take:
            continue;
        case PendingOwner::Decision::NotAdministrator:
            TraceLog::Write("FERNIX: %s is owned by %s, not by an administrator: %s left alone", path, owner.c_str(),
                            pending);
            return false;
        case PendingOwner::Decision::OwnerUnknown:
        default:
            TraceLog::Write("FERNIX: the owner of %s cannot be read: %s left alone", path, pending);
            return false;
        }
    }
    return true;
}

int PendingFileReplacer::ReplaceOnePending(const char* source, bool systemTree)
{
    char target[kMaxPath];
    if (!ReplacerPath::TargetOfPending(source, target, sizeof(target))) {
        TraceLog::Write("FERNIX: %s has no target name, left alone", source);
        return 0;
    }
    if (systemTree && !OwnedByAdministrator(source, target))
        return 0;
    // Through the file calls every program of the suite replaces files with,
    // so that a test can fail or cut off any one of them.
    FileCalls& calls = FileCalls::Current();
    if (windowsNt_) {
        // One step: the target is never gone while its replacement is not in place.
        if (calls.MoveReplacing(source, target) == FileCalls::Error::None) {
            TraceLog::Write("FERNIX: replaced %s", target);
            return 0;
        }
        TraceLog::Write("FERNIX: MoveFileEx(%s, %s)", source, target);
        calls.MoveAtRestart(source, target);
        return 1;
    }
    // Windows 9x has no MoveFileEx. The target may be missing or locked; the
    // move decides, and a move that fails, even after the target was deleted,
    // is left to the rename list of the next start, which is written whole so
    // that a cut leaves the old list or the complete new one.
    calls.Delete(target);
    if (calls.Move(source, target) == FileCalls::Error::None) {
        TraceLog::Write("FERNIX: replaced %s", target);
        return 0;
    }
    if (!RenameList(RenameList::InWindowsFolder()).Add(source, target))
        TraceLog::Write("FERNIX: %s could not be added to the rename list", source);
    return 1;
}

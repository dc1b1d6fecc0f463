#include "RenameList.h"

#include <new>

#include "FileCalls.h"
#include "FileReplace.h"

#ifdef _WIN32
#include <windows.h>

std::string RenameList::InWindowsFolder()
{
    char folder[MAX_PATH] = "";
    const UINT length = GetWindowsDirectoryA(folder, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return std::string();
    std::string path = folder;
    if (path.back() != '\\') path += '\\';
    return path + "qxinit.ini";
}
#endif

bool RenameList::Add(const std::vector<Entry>& entries) const
{
    if (path_.empty()) return false;
    try {
        // A list that an earlier write left under its set-aside name comes
        // back first, so its entries are read and kept.
        const bool there = FileReplace::FinishInterrupted(path_.c_str());
        std::string text;
        const FileCalls::Error read = FileCalls::Current().ReadAll(path_.c_str(), &text);
        // Only a list that is missing on both counts is started afresh.
        if (read == FileCalls::Error::NotFound && !there)
            text.clear();
        else if (read != FileCalls::Error::None)
            return false;
        std::string listed;
        const bool all = RenameListText::WithEntries(text, entries, &listed);
        if (listed != text && !FileReplace::WriteWhole(path_.c_str(), listed.data(), listed.size())) return false;
        return all;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

bool RenameList::Add(const char* source, const char* target) const
{
    if (!source || !target) return false;
    return Add(std::vector<Entry>{Entry(source, target)});
}

/*
 * Reads the log afresh for each query, so WaitFor sees lines that are appended while it polls.
 */
#include "StandinLogFile.h"
#include <fstream>
#include <sstream>

std::vector<StandinLogFile::Entry> StandinLogFile::Entries() const
{
    std::vector<Entry> entries;
    std::ifstream file(path_, std::ios::binary);
    std::string line;
    while (std::getline(file, line)) {
        std::istringstream words(line);
        Entry entry;
        // A line with a missing or non-numeric field is skipped; words after the fourth are
        // ignored.
        if (words >> entry.tick >> entry.exe >> entry.event >> entry.processId)
            entries.push_back(entry);
    }
    return entries;
}

std::vector<StandinLogFile::Entry> StandinLogFile::Find(const std::string& exe, const std::string& event) const
{
    std::vector<Entry> found;
    for (const Entry& entry : Entries()) {
        if (entry.exe == exe && entry.event == event)
            found.push_back(entry);
    }
    return found;
}

// The count covers the whole log, so to await a new event pass the earlier count plus one.
bool StandinLogFile::WaitFor(const std::string& exe, const std::string& event, size_t count, DWORD timeout) const
{
    const DWORD start = GetTickCount();
    while (Find(exe, event).size() < count) {
        if (GetTickCount() - start > timeout)
            return false;
        Sleep(20);
    }
    return true;
}

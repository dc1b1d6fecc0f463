/*
 * Puts recording programs where the help viewer would be started from, then reads their logs and
 * counts their processes. The constructor creates the hold event, swaps the file in the Windows
 * folder and redirects the open command. The destructor runs the other way: it releases the held
 * processes, waits for them to end and only then moves the original viewer back.
 */
#include "HelpViewerStandins.h"
#include <tlhelp32.h>
#include <fstream>
#include <WindowProbe.h>

namespace {

// The program type of ".chm" files in the prefix.
std::string HelpFileType()
{
    char type[128] = "";
    LONG size = sizeof(type);
    // RegQueryValueA reads the key's unnamed value, which names the file type. A missing or empty
    // one falls back to a fixed type name.
    if (RegQueryValueA(HKEY_CLASSES_ROOT, ".chm", type, &size) != ERROR_SUCCESS || type[0] == '\0') {
        return "chm.file";
    }
    return type;
}

// The non-empty lines of a file, without their line ends.
std::vector<std::string> ReadLinesAt(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(file, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty()) lines.push_back(line);
    }
    return lines;
}

std::string WindowsFolder()
{
    char folder[MAX_PATH] = "";
    const UINT length = GetWindowsDirectoryA(folder, MAX_PATH);
    // A length of MAX_PATH or more means that the buffer was too small, and 0 means failure; both
    // give an empty path.
    std::string path(folder, length < MAX_PATH ? length : 0);
    if (!path.empty() && path.back() != '\\') path += '\\';
    return path;
}

}  // namespace

HelpViewerStandins::HelpViewerStandins(const ScratchFolder& folder)
    : folder_(folder),
      windowsViewer_(WindowsFolder() + "hh.exe"),
      windowsViewerAside_(WindowsFolder() + "hh.exe.haldrex-aside"),
      hold_(CreateEventA(nullptr, TRUE, FALSE, kHelpViewerHoldEvent))
{
    // An earlier run that ended early left the prefix's viewer aside: it comes back first.
    if (GetFileAttributesA(windowsViewerAside_.c_str()) != INVALID_FILE_ATTRIBUTES)
        MoveFileExA(windowsViewerAside_.c_str(), windowsViewer_.c_str(), MOVEFILE_REPLACE_EXISTING);
    // MoveFileA does not overwrite, so this relies on the step above having cleared the name
    // aside.
    MoveFileA(windowsViewer_.c_str(), windowsViewerAside_.c_str());
    CopyFileA((ScratchFolder::BuildFolder() + "help_viewer_recorder.exe").c_str(), windowsViewer_.c_str(), FALSE);
    DeleteFileA(LogPath("hh.log").c_str());
    folder_.CopyFromBuild("help_viewer_recorder.exe", "hh.exe");
    folder_.CopyFromBuild("help_viewer_recorder.exe", "viewer.exe");
    openCommand_ = std::make_unique<RegistryValueGuard>(HKEY_CLASSES_ROOT, HelpFileType() + "\\shell\\open\\command", "");
    // Both parts are quoted so that paths with blanks stay whole: "C:\my dir\viewer.exe" "%1".
    openCommand_->WriteString("\"" + folder_.File("viewer.exe") + "\" \"%1\"");
}

HelpViewerStandins::~HelpViewerStandins()
{
    SetEvent(hold_);
    // Windows does not let the file of a running program be replaced, so the processes must be
    // gone before the move below.
    WindowProbe::WaitUntil([&] { return Running("hh.exe") + Running("viewer.exe") == 0; });
    CloseHandle(hold_);
    DeleteFileA(LogPath("hh.log").c_str());
    if (GetFileAttributesA(windowsViewerAside_.c_str()) != INVALID_FILE_ATTRIBUTES)
        MoveFileExA(windowsViewerAside_.c_str(), windowsViewer_.c_str(), MOVEFILE_REPLACE_EXISTING);
}

// "hh.log" lies beside the viewer in the Windows folder, "viewer.log" in the program folder.
std::string HelpViewerStandins::LogPath(const std::string& log) const
{
    return log == "hh.log" ? WindowsFolder() + log : folder_.File(log);
}

std::vector<std::string> HelpViewerStandins::WaitForLines(const std::string& log, size_t count) const
{
    std::vector<std::string> lines;
    WindowProbe::WaitUntil([&] {
        // Each poll reads the whole log again, so after a timeout the result is the last state
        // seen, possibly empty.
        lines = ReadLinesAt(LogPath(log));
        return lines.size() >= count;
    });
    return lines;
}

int HelpViewerStandins::Running(const char* exeName) const
{
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE) return 0;
    PROCESSENTRY32 entry = {};
    // Process32First fails unless dwSize is set beforehand.
    entry.dwSize = sizeof(entry);
    int count = 0;
    for (BOOL more = Process32First(snapshot, &entry); more; more = Process32Next(snapshot, &entry)) {
        // Only the file name is compared, regardless of case, so a process of that name from any
        // folder counts.
        if (lstrcmpiA(entry.szExeFile, exeName) == 0) ++count;
    }
    CloseHandle(snapshot);
    return count;
}

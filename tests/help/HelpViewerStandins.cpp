#include "HelpViewerStandins.h"
#include <tlhelp32.h>
#include <WindowProbe.h>

namespace {

// The program type of ".chm" files in the prefix.
std::string HelpFileType()
{
    char type[128] = "";
    LONG size = sizeof(type);
    if (RegQueryValueA(HKEY_CLASSES_ROOT, ".chm", type, &size) != ERROR_SUCCESS || type[0] == '\0') {
        return "chm.file";
    }
    return type;
}

}  // namespace

HelpViewerStandins::HelpViewerStandins(const ScratchFolder& folder)
    : folder_(folder), hold_(CreateEventA(nullptr, TRUE, FALSE, kHelpViewerHoldEvent))
{
    folder_.CopyFromBuild("help_viewer_recorder.exe", "hh.exe");
    folder_.CopyFromBuild("help_viewer_recorder.exe", "viewer.exe");
    openCommand_ = std::make_unique<RegistryValueGuard>(HKEY_CLASSES_ROOT, HelpFileType() + "\\shell\\open\\command", "");
    openCommand_->WriteString("\"" + folder_.File("viewer.exe") + "\" \"%1\"");
}

HelpViewerStandins::~HelpViewerStandins()
{
    SetEvent(hold_);
    WindowProbe::WaitUntil([&] { return Running("hh.exe") + Running("viewer.exe") == 0; });
    CloseHandle(hold_);
}

std::vector<std::string> HelpViewerStandins::WaitForLines(const std::string& log, size_t count) const
{
    std::vector<std::string> lines;
    WindowProbe::WaitUntil([&] {
        lines = folder_.ReadLines(log);
        return lines.size() >= count;
    });
    return lines;
}

int HelpViewerStandins::Running(const char* exeName) const
{
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE) return 0;
    PROCESSENTRY32 entry = {};
    entry.dwSize = sizeof(entry);
    int count = 0;
    for (BOOL more = Process32First(snapshot, &entry); more; more = Process32Next(snapshot, &entry)) {
        if (lstrcmpiA(entry.szExeFile, exeName) == 0) ++count;
    }
    CloseHandle(snapshot);
    return count;
}

// help_viewer_recorder.exe, copied as "hh.exe" into a program folder or named
// as the open command of compiled help files, plays the help viewer: it
// appends one line to "<its own name>.log" beside itself, its arguments, a tab
// and the folder it was started in. While the event kHelpViewerHoldEvent exists and is
// not set, it then stays, so a test can count the viewers that were started.
#include <windows.h>
#include <string>
#include "HelpViewerHold.h"

namespace {

// The command line as given, less the program's name: the exact text a
// viewer would have to interpret.
std::string ArgumentText()
{
    const char* text = GetCommandLineA();
    if (*text == '"') {
        ++text;
        while (*text && *text != '"') ++text;
        if (*text) ++text;
    } else {
        while (*text && *text != ' ' && *text != '\t') ++text;
    }
    while (*text == ' ' || *text == '\t') ++text;
    return text;
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
    char self[MAX_PATH] = "";
    GetModuleFileNameA(nullptr, self, MAX_PATH);
    std::string log = self;
    log = log.substr(0, log.rfind('.')) + ".log";
    char folder[MAX_PATH] = "";
    GetCurrentDirectoryA(MAX_PATH, folder);
    const std::string line = ArgumentText() + "\t" + folder + "\r\n";

    HANDLE file = CreateFileA(log.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return 1;
    DWORD written = 0;
    WriteFile(file, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
    CloseHandle(file);

    HANDLE hold = OpenEventA(SYNCHRONIZE, FALSE, kHelpViewerHoldEvent);
    if (hold) {
        WaitForSingleObject(hold, 60000);
        CloseHandle(hold);
    }
    return 0;
}

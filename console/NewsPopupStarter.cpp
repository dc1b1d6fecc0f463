#include "NewsPopupStarter.h"
#include <windows.h>
#include <string>
#include <PathJoin.h>
#include <ProgramLauncher.h>

void NewsPopupStarter::Start(const char* programFolder)
{
    char path[MAX_PATH];
    if (!PathJoin::Join(programFolder, "pellow.exe", path)) return;
    // The program's own name, quoted, is its command line: a path with blanks
    // would otherwise be split at the first one.
    const std::string commandLine = std::string("\"") + path + "\"";
    ProgramLauncher::Start(path, commandLine.c_str());
}

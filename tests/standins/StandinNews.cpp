// standin_news.exe, copied as pellow.exe, plays the news popup until it exists:
// it appends "start" with its command line length to "news.log" beside itself
// and ends.
#include <windows.h>
#include "StandinCommandLine.h"
#include "StandinLog.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
    const StandinLog log("news.log");
    // The console starts the popup without arguments.
    log.Write(StandinCommandLine::Arguments().empty() ? "start" : "start-with-arguments");
    return 0;
}

/*
 * Reads the switches by case-sensitive substring search, starting from defaults that a null
 * command line returns unchanged.
 */
#include "ReplacerOptions.h"
#include <cstdlib>
#include <cstring>

namespace {

const char kConsoleOption[] = "/tolvane:";

}  // namespace

ReplacerOptions ReplacerOptions::Parse(const char* commandLine)
{
    ReplacerOptions options;
    if (commandLine == nullptr)
        return options;
    if (std::strstr(commandLine, "/auto") != nullptr || std::strstr(commandLine, "/back") != nullptr)
        options.showPrompt = false;
    if (const char* console = std::strstr(commandLine, kConsoleOption)) {
        // Console mode depends on the switch alone: without digits after the colon the number is 0
        // and the window stays null.
        options.consoleMode = true;
        // Like atoi, but an out-of-range number saturates instead of being undefined.
        const long handle = std::strtol(console + sizeof(kConsoleOption) - 1, nullptr, 10);
        options.consoleWindow = reinterpret_cast<HWND>(static_cast<INT_PTR>(handle));
    }
    return options;
}

#pragma once
#include <windows.h>
#include <string>

// What runs of an installed suite, seen from outside as a user or Windows sees it.
namespace SuiteProbe {
// The console's main window (it answers the find message with the message's own
// number), of the given process or, with 0, of any.
HWND ConsoleWindow(DWORD processId = 0);
// A window below `parent` whose text is `text`, hidden ones included.
HWND ChildWithText(HWND parent, const std::string& text);
// Whether a process of that executable name runs.
bool ProcessRuns(const std::string& exeName);
// The news popup's window.
HWND NewsPopupWindow();
}  // namespace SuiteProbe

#pragma once
// Names the suite's programs share: registered window messages, single-instance
// mutexes and the console's auto-start value. Plain text, no windows.h, so
// stand-ins and tests use the same names.
namespace SuiteNames {

// Registered window messages.
const char kFindConsoleMessage[] = "TOLVANEFindConsole";  // a starting console asks every window
const char kSignalOutMessage[] = "QX_SIGNAL_OUT";          // a module asks the others to end
const char kSignalInMessage[] = "QX_SIGNAL_IN";            // their answer: the process id
const char kTaskbarCreatedMessage[] = "TaskbarCreated";    // the shell's taskbar came back

// The console's signal message (WM_USER + 101): wParam the signal code, lParam its data.
const unsigned int kConsoleSignalMessage = 0x0400 + 101;

// Single-instance mutexes.
const char kConsoleMutex[] = "Global\\TOLVANE-829B0B98-A977-4C10-AAA1-67D5012442DD";
const char kReplacerMutex[] = "Global\\FERNIX-4D1D2944-5059-4bd5-8D5B-7FE163F2A62F";

// The console's auto-start value, under HKEY_LOCAL_MACHINE.
const char kRunKey[] = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run";
const char kRunServicesKey[] = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\RunServices";
const char kAutoStartValue[] = "Tolvane";

}  // namespace SuiteNames

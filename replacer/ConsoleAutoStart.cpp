#include "ConsoleAutoStart.h"
#include <windows.h>
#include <cstring>
#include <string>
#include <AutoStartCommand.h>
#include <SuiteNames.h>
#include "ProductFolders.h"
#include "ScopedRegKey.h"

namespace {

using SuiteNames::kRunKey;
using SuiteNames::kRunServicesKey;
const char* const kValueName = SuiteNames::kAutoStartValue;
const DWORD kValueSize = 260;

}  // namespace

void ConsoleAutoStart::MoveToRun() { MoveToRun(HKEY_LOCAL_MACHINE); }

void ConsoleAutoStart::MoveToRun(HKEY root)
{
    // One byte beyond the value's room keeps the text terminated whatever was stored.
    char command[kValueSize + 1] = {};
    ScopedRegKey runServices;
    if (RegOpenKeyExA(root, kRunServicesKey, 0, KEY_ALL_ACCESS, runServices.Receive()) != ERROR_SUCCESS)
        return;
    DWORD size = kValueSize;
    // A value longer than its room fails here and stays where it is.
    if (RegQueryValueExA(runServices.Get(), kValueName, nullptr, nullptr, reinterpret_cast<BYTE*>(command),
                         &size) != ERROR_SUCCESS)
        return;
    // An unquoted path with blanks would first start "C:\Program.exe": it goes
    // to Run quoted. Only a text that names a file as a whole is a path alone;
    // anything else keeps its text.
    std::string text = command;
    if (!AutoStartCommand::IsQuoted(text) && text.find(' ') != std::string::npos && ProductFolders::IsFile(text))
        text = AutoStartCommand::Text(text);
    // The value leaves RunServices only once Run holds it, so a failure on the
    // way never leaves the console without its start at log-on.
    {
        ScopedRegKey run;
        if (RegOpenKeyExA(root, kRunKey, 0, KEY_WRITE, run.Receive()) != ERROR_SUCCESS)
            return;
        if (RegSetValueExA(run.Get(), kValueName, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                           static_cast<DWORD>(text.size() + 1)) != ERROR_SUCCESS)
            return;
    }
    RegDeleteValueA(runServices.Get(), kValueName);
}

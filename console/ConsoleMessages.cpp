/*
 * Registers the messages by name, which gives every program that registers the same name the same
 * number, and passes callback signals to the active main window as a trusted caller.
 */
#include "ConsoleMessages.h"
#include <SuiteNames.h>
#include "CConsoleDlg.h"

const UINT WM_TASKBAR_CREATED = RegisterWindowMessageA(SuiteNames::kTaskbarCreatedMessage);
const UINT WM_TOLVANE_FIND_CONSOLE = RegisterWindowMessageA(SuiteNames::kFindConsoleMessage);
const UINT WM_QX_SIGNAL_OUT = RegisterWindowMessageA(SuiteNames::kSignalOutMessage);
const UINT WM_QX_SIGNAL_IN = RegisterWindowMessageA(SuiteNames::kSignalInMessage);

int __stdcall ConsoleCallback(int code, intptr_t data)
{
    CConsoleDlg* main = CConsoleDlg::Active();
    return main ? main->DispatchSignal(code, data, true) : 0;
}

#include "ConsoleMessages.h"
#include "CConsoleApp.h"
#include "CConsoleDlg.h"

const UINT WM_TASKBAR_CREATED = RegisterWindowMessageA("TaskbarCreated");
const UINT WM_TOLVANE_FIND_CONSOLE = RegisterWindowMessageA("TOLVANEFindConsole");
const UINT WM_QX_SIGNAL_OUT = RegisterWindowMessageA("QX_SIGNAL_OUT");
const UINT WM_QX_SIGNAL_IN = RegisterWindowMessageA("QX_SIGNAL_IN");

int __stdcall ConsoleCallback(int code, intptr_t data)
{
    CConsoleDlg* main = CConsoleApp::Instance().MainDialog();
    return main ? main->DispatchSignal(code, data, true) : 0;
}

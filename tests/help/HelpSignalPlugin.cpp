// help_signal_plugin.dll plays a plug-in for the help panel's tests. Its page,
// a child of the console's main window titled "help signal page", sends the
// console signal 31 with the section number that a test gives it as the wParam
// of kChooseSectionMessage, and answers the console's result. The signal thus
// comes from the console's own thread, as a real plug-in's does.
#include <windows.h>
#include <CWnd.h>
#include <HaldrexPlugin.h>
#include "HelpSignalPage.h"

namespace {

ConsoleCallbackFn console = nullptr;
HelpSignalPage* page = nullptr;

intptr_t CreatePage(CWnd* main)
{
    page = new HelpSignalPage(console);
    if (!page->Create(main)) {
        delete page;
        page = nullptr;
    }
    return reinterpret_cast<intptr_t>(page);
}

}  // namespace

extern "C" intptr_t HALDREX_STDCALL process_data(int command, intptr_t data)
{
    switch (command) {
    case PluginCommand::Start:
        console = reinterpret_cast<const PluginStartInfo*>(data)->callback;
        return 1;
    case PluginCommand::Caption:
        return reinterpret_cast<intptr_t>("Help test");
    case PluginCommand::CreatePage:
        return CreatePage(reinterpret_cast<CWnd*>(data));
    case PluginCommand::Select:
        if (page) page->ShowWindow(SW_SHOW);
        return 1;
    case PluginCommand::Destroy:
        if (page) page->DestroyWindow();
        delete page;
        page = nullptr;
        return 1;
    case PluginCommand::Unload:
        console = nullptr;
        return 1;
    default:
        return 0;
    }
}

/*
 * Takes one page through the console's commands. Start stores the folder and callback that
 * CreatePage relies on, Select and Leave show and hide the page, and Destroy removes it before
 * Unload clears the callback. Codes that are not commands go to the derived class's OnSignal.
 */
#include "SamplePlugin.h"

SamplePlugin::~SamplePlugin() {}

intptr_t SamplePlugin::CreatePage(CWnd* main)
{
    page_ = MakePage();
    // Without a window the page object is dropped, so the console gets 0 and later commands find
    // no page.
    if (!page_->Create(main, Title(), console_)) page_.reset();
    return reinterpret_cast<intptr_t>(page_.get());
}

intptr_t SamplePlugin::Handle(int command, intptr_t data)
{
    switch (command) {
    case PluginCommand::Start: {
        const auto* start = reinterpret_cast<const PluginStartInfo*>(data);
        if (!start || !start->programFolder) return 0;
        programFolder_ = start->programFolder;
        console_ = start->callback;
        return 1;
    }
    case PluginCommand::Caption:
        return reinterpret_cast<intptr_t>(Caption());
    case PluginCommand::CreatePage:
        return CreatePage(reinterpret_cast<CWnd*>(data));
    case PluginCommand::Select: {
        if (page_) page_->ShowWindow(SW_SHOW);
        int section = HelpSection();
        Signal(ConsoleSignal::HelpSection, reinterpret_cast<intptr_t>(&section));
        return 1;
    }
    case PluginCommand::Leave:
        if (page_) page_->ShowWindow(SW_HIDE);
        return 1;
    case PluginCommand::Destroy:
        if (page_) page_->DestroyWindow();
        page_.reset();
        return 1;
    case PluginCommand::Unload:
        console_ = nullptr;
        return 1;
    default:
        return OnSignal(command, data);
    }
}

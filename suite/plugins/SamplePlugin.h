#pragma once
#include <memory>
#include <string>
#include <HaldrexPlugin.h>
#include "CPluginPage.h"

// What the sample plug-ins mean by the console's broadcast codes.
namespace SampleSignal {
const int kScanFinished = ConsoleSignal::Broadcast27;        // data: threats found
const int kDefinitionsChecked = ConsoleSignal::Broadcast29;  // data: 0
}  // namespace SampleSignal

// What the sample plug-ins share: the console's commands handled the way the
// kit describes, around one page. A plug-in names its caption, help section
// and page, and answers the signals it cares about.
class SamplePlugin {
public:
    virtual ~SamplePlugin();

    // The body of the plug-in's process_data.
    intptr_t Handle(int command, intptr_t data);

protected:
    virtual const char* Caption() const = 0;
    // The section of help.ini that the console's Instructions panel shows while the page is selected.
    virtual int HelpSection() const = 0;
    // A new page object, created by the caller as a child of the main window.
    virtual std::unique_ptr<CPluginPage> MakePage() = 0;
    virtual const char* Title() const = 0;
    // A signal another plug-in or module sent through the console; 1 when handled.
    virtual int OnSignal(int code, intptr_t data) { return 0; }

    int Signal(int code, intptr_t data) const { return console_ ? console_(code, data) : 0; }
    const std::string& ProgramFolder() const { return programFolder_; }
    CPluginPage* Page() const { return page_.get(); }

private:
    intptr_t CreatePage(CWnd* main);

    ConsoleCallbackFn console_ = nullptr;
    std::string programFolder_;
    std::unique_ptr<CPluginPage> page_;
};

// scanner.dll: the scanner's page of the console.
#include "CScannerPage.h"
#include "SamplePlugin.h"

namespace {

// Supplies the scanner's page and listens for one signal, the definitions check.
class ScannerPlugin : public SamplePlugin {
protected:
    const char* Caption() const override { return "Scanner"; }
    const char* Title() const override { return "Virus scanner"; }
    int HelpSection() const override { return 100; }
    std::unique_ptr<CPluginPage> MakePage() override { return std::unique_ptr<CPluginPage>(new CScannerPage); }

    int OnSignal(int code, intptr_t) override
    {
        // Before CreatePage and after Destroy there is no page to update, so the signal counts as
        // not handled.
        if (code != SampleSignal::kDefinitionsChecked || !Page()) return 0;
        static_cast<CScannerPage*>(Page())->DefinitionsChecked();
        return 1;
    }
};

// One object per loaded DLL, so folder, callback and page last between calls of process_data.
ScannerPlugin plugin;

}  // namespace

extern "C" intptr_t HALDREX_STDCALL process_data(int command, intptr_t data) { return plugin.Handle(command, data); }

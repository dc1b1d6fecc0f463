// The next version of updates.dll, as the updater would download it: the same
// plug-in with a page that shows at a glance that the new version is loaded.
#include <windows.h>
#include <memory>
#include "CPluginPage.h"
#include "NextVersion.h"
#include "SamplePlugin.h"

namespace {

const int kHeadline = 101;
const int kNews = 102;

class CNextUpdatesPage : public CPluginPage {
protected:
    void CreateControls() override
    {
        AddLabel(kHeadline, NextVersion::kPageHeadline, 12, 44, 400, 16);
        AddLabel(kNews, "Program files are replaced while Haldrex is down, and come back on their own.",
                 12, 68, 400, 32);
    }
};

class NextUpdatesPlugin : public SamplePlugin {
protected:
    const char* Caption() const override { return "Updates"; }
    const char* Title() const override { return "Updates (new version)"; }
    int HelpSection() const override { return 200; }  // the help of the updates page, as before
    std::unique_ptr<CPluginPage> MakePage() override { return std::unique_ptr<CPluginPage>(new CNextUpdatesPage); }
};

NextUpdatesPlugin plugin;

}  // namespace

extern "C" intptr_t HALDREX_STDCALL process_data(int command, intptr_t data) { return plugin.Handle(command, data); }

// updates.dll: the updates page of the console.
#include <windows.h>
#include <SuiteNames.h>
#include "CUpdatesPage.h"
#include "SamplePlugin.h"

namespace {

// Whether the console's auto-start value is there.
bool StartsWithWindows()
{
    HKEY run = nullptr;
    // Opened for querying only. A key that is missing or refused counts as not starting with
    // Windows.
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, SuiteNames::kRunKey, 0, KEY_QUERY_VALUE, &run) != ERROR_SUCCESS) return false;
    // With no type or data buffer the call only tests that the value exists; its content does not
    // matter.
    const bool present = RegQueryValueExA(run, SuiteNames::kAutoStartValue, nullptr, nullptr, nullptr, nullptr) ==
                         ERROR_SUCCESS;
    RegCloseKey(run);
    return present;
}

// Gathers what its page shows before creating it, so the page itself reads no settings.
class UpdatesPlugin : public SamplePlugin {
protected:
    const char* Caption() const override { return "Updates"; }
    const char* Title() const override { return "Updates"; }
    int HelpSection() const override { return 200; }
    std::unique_ptr<CPluginPage> MakePage() override
    {
        // Stays 0 when no console callback is set.
        int backupSize = 0;
        Signal(ConsoleSignal::BackupSize, reinterpret_cast<intptr_t>(&backupSize));
        return std::unique_ptr<CPluginPage>(new CUpdatesPage(backupSize, StartsWithWindows()));
    }
};

// Holds the callback from Start, which MakePage needs for its backup query.
UpdatesPlugin plugin;

}  // namespace

extern "C" intptr_t HALDREX_STDCALL process_data(int command, intptr_t data) { return plugin.Handle(command, data); }

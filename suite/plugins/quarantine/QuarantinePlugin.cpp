// quarantine.dll: the quarantine's page of the console. The quarantined files
// are listed in quarantine.ini of the program folder ([Quarantine] Item0...).
#include <windows.h>
#include <cstdio>
#include "CQuarantinePage.h"
#include "SamplePlugin.h"

namespace {

// Reads Item0 to Item99 at most.
const int kMaxItems = 100;

// Reads the quarantine list when the page is made and passes scan reports on to that page.
class QuarantinePlugin : public SamplePlugin {
protected:
    const char* Caption() const override { return "Quarantine"; }
    const char* Title() const override { return "Quarantine"; }
    int HelpSection() const override { return 300; }
    std::unique_ptr<CPluginPage> MakePage() override
    {
        return std::unique_ptr<CPluginPage>(new CQuarantinePage(ReadItems()));
    }

    int OnSignal(int code, intptr_t data) override
    {
        // There is no page before CreatePage or after Destroy; a report arriving then is answered
        // with 0, not handled.
        if (code != SampleSignal::kScanFinished || !Page()) return 0;
        // The cast holds because MakePage creates no other page type.
        static_cast<CQuarantinePage*>(Page())->ScanFinished(static_cast<int>(data));
        return 1;
    }

private:
    std::vector<std::string> ReadItems() const
    {
        std::vector<std::string> items;
        // The folder already ends with a backslash, so the name is appended directly.
        const std::string path = ProgramFolder() + "quarantine.ini";
        for (int n = 0; n < kMaxItems; ++n) {
            char key[16];
            snprintf(key, sizeof(key), "Item%d", n);
            char value[MAX_PATH] = "";
            // The result is the number of characters copied. A missing or empty entry gives 0 and
            // ends the list, so with Item0, Item1 and Item3 only the first two are read.
            if (GetPrivateProfileStringA("Quarantine", key, "", value, sizeof(value), path.c_str()) == 0) break;
            items.push_back(value);
        }
        return items;
    }
};

QuarantinePlugin plugin;

}  // namespace

extern "C" intptr_t HALDREX_STDCALL process_data(int command, intptr_t data) { return plugin.Handle(command, data); }

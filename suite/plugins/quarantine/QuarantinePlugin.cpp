// quarantine.dll: the quarantine's page of the console. The quarantined files
// are listed in quarantine.ini of the program folder ([Quarantine] Item0...).
#include <windows.h>
#include <cstdio>
#include <string>
#include <vector>
#include "CQuarantinePage.h"
#include "SamplePlugin.h"

namespace {

// Reads Item0 to Item99 at most.
const int kMaxItems = 100;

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
    // Item0, Item1, ... up to the first one missing or empty, as a lookup of
    // each key would find them, from one reading of the file: every lookup
    // would open and read it again.
    std::vector<std::string> ReadItems() const
    {
        const std::string path = ProgramFolder() + "quarantine.ini";
        const std::vector<Entry> entries = ReadSection(path.c_str(), "Quarantine");
        std::vector<std::string> items;
        for (int n = 0; n < kMaxItems; ++n) {
            char key[16];
            snprintf(key, sizeof(key), "Item%d", n);
            const Entry* found = nullptr;
            for (const Entry& entry : entries) {
                // The first of equal names, as a lookup finds it.
                if (lstrcmpiA(entry.name.c_str(), key) == 0) {
                    found = &entry;
                    break;
                }
            }
            if (!found || found->value.empty()) break;
            items.push_back(found->value);
        }
        return items;
    }

    struct Entry {
        std::string name;
        std::string value;
    };

    // The section's "name=value" lines in file order, with a value as a key
    // lookup gives it: without the blanks around it, without one pair of
    // quotes around it, and at most a path's length.
    static std::vector<Entry> ReadSection(const char* path, const char* section)
    {
        std::vector<char> text(4096);
        for (;;) {
            const DWORD got =
                GetPrivateProfileSectionA(section, text.data(), static_cast<DWORD>(text.size()), path);
            // A full buffer answers its size less two.
            if (got + 2 < text.size() || text.size() >= kMaxSection) {
                text.resize(got);
                break;
            }
            text.assign(text.size() * 2, '\0');
        }
        std::vector<Entry> entries;
        for (size_t at = 0; at < text.size();) {
            // Bounded by the text's end too: a section cut at the largest size
            // may end without its terminator.
            size_t length = 0;
            while (at + length < text.size() && text[at + length] != '\0') ++length;
            const std::string line(text.data() + at, length);
            at += length + 1;
            const size_t equals = line.find('=');
            if (equals == std::string::npos) continue;
            Entry entry{Trimmed(line.substr(0, equals)), Trimmed(line.substr(equals + 1))};
            const std::string& value = entry.value;
            if (value.size() >= 2 && (value[0] == '"' || value[0] == '\'') && value.back() == value[0])
                entry.value = value.substr(1, value.size() - 2);
            if (entry.value.size() >= MAX_PATH) entry.value.resize(MAX_PATH - 1);
            entries.push_back(entry);
        }
        return entries;
    }

    static std::string Trimmed(const std::string& text)
    {
        const size_t first = text.find_first_not_of(" \t");
        if (first == std::string::npos) return std::string();
        return text.substr(first, text.find_last_not_of(" \t") - first + 1);
    }

    // The largest section the oldest systems hand out in one call.
    static const size_t kMaxSection = 32768;
};

QuarantinePlugin plugin;

}  // namespace

extern "C" intptr_t HALDREX_STDCALL process_data(int command, intptr_t data) { return plugin.Handle(command, data); }

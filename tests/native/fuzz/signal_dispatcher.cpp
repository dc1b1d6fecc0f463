// Signals that another process sends the console: any code with any data
// word. Codes whose data is an address are refused to such callers, so no data
// word from outside is ever used as an address (the run would fault on it).
//
// The input is a list of (code, data) pairs, each 12 bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "HaldrexPlugin.h"
#include "SignalDispatcher.h"

namespace {

// Plug-ins that answer from the input's bytes and write through what they are given.
class FuzzHost : public SignalDispatcher::Host {
public:
    explicit FuzzHost(uint8_t answers) : answers_(answers) {}
    int PluginCount() const override { return 3; }
    int CallPlugin(int index, int code, intptr_t data) override
    {
        if (ConsoleSignal::DataIsAddress(code)) {
            // The dispatcher hands plug-ins an address of its own.
            int* value = reinterpret_cast<int*>(data);
            *value += index;
        }
        return (answers_ >> index) & 1 ? 1 : static_cast<int>(answers_ >> 4) - 8;
    }
    void SetTrayMenuEnabled(int) override {}
    void ShowHelpSection(int) override {}
    bool ReadBackupSize(int* value) override
    {
        *value = 250;
        return true;
    }
    void SetAutoStart(bool) override {}

private:
    uint8_t answers_;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    for (size_t at = 0; at + 12 <= size; at += 12) {
        int32_t code;
        int64_t word;
        std::memcpy(&code, data + at, sizeof code);
        std::memcpy(&word, data + at + 4, sizeof word);
        FuzzHost host(static_cast<uint8_t>(word));
        SignalDispatcher dispatcher(host);
        const int result = dispatcher.Dispatch(code, static_cast<intptr_t>(word), false);
        if (ConsoleSignal::DataIsAddress(code) && result != 0) std::abort();
    }
    return 0;
}

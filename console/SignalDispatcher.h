#pragma once
// The console's signal dispatcher: serves the settings, auto-start, help and
// tray codes itself and relays the others to the plug-ins in table order.
// Plain C++ so its table logic can be tested on its own.
#include <cstdint>

class SignalDispatcher {
public:
    // What the dispatcher needs from the console around it.
    class Host {
    public:
        virtual ~Host() = default;
        virtual int PluginCount() const = 0;
        virtual int CallPlugin(int index, int code, intptr_t data) = 0;
        virtual void SetTrayMenuEnabled(int value) = 0;
        virtual void ShowHelpSection(int section) = 0;
        // "BackupSize" of the settings: true and the value when the read succeeded
        // (the value holds 1 before the read, so a non-number gives 1).
        virtual bool ReadBackupSize(int* value) = 0;
        virtual void SetAutoStart(bool on) = 0;
    };

    explicit SignalDispatcher(Host& host);

    // trustedCaller: the caller runs inside the console (a plug-in through the
    // callback, or the console's own thread). Codes whose data word is an
    // address are served only for such callers; others get 0 and no memory
    // is touched.
    int Dispatch(int code, intptr_t data, bool trustedCaller);

private:
    int RelayUntilHandled(int code, intptr_t data);
    void RelayToAll(int code, intptr_t data);

    Host& host_;
};

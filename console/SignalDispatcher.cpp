/*
 * Decides by its code who serves a signal: the plug-ins, called in index order, or the host. Codes
 * that carry an address are turned away before the switch, so the cases below can dereference the
 * data word without a null check.
 */
#include "SignalDispatcher.h"
#include <HaldrexPlugin.h>

using namespace ConsoleSignal;

namespace {
int* AsInteger(intptr_t data) { return reinterpret_cast<int*>(data); }
}

SignalDispatcher::SignalDispatcher(Host& host) : host_(host) {}

int SignalDispatcher::RelayUntilHandled(int code, intptr_t data)
{
    // The count is read at every step: a relay reaches the plug-ins counted at the time.
    for (int i = 0; i < host_.PluginCount(); ++i) {
        if (host_.CallPlugin(i, code, data) == 1) return 1;
    }
    return 0;
}

void SignalDispatcher::RelayToAll(int code, intptr_t data)
{
    for (int i = 0; i < host_.PluginCount(); ++i) host_.CallPlugin(i, code, data);
}

int SignalDispatcher::Dispatch(int code, intptr_t data, bool trustedCaller)
{
    if (DataIsAddress(code) && (!trustedCaller || data == 0)) return 0;

    switch (code) {
    case ClosePopupsOrTrayMenu:
        if (data == kClosePopups) {
            RelayToAll(code, data);
        } else {
            host_.SetTrayMenuEnabled(static_cast<int>(data));
        }
        return 1;
    case FirstAnswer11: case FirstAnswer12: case FirstAnswer13: case FirstAnswer14: case FirstAnswer28:
        return RelayUntilHandled(code, data);
    case GetValue17: case GetValue18: case GetValue19: case GetValue20: case GetValue23: {
        // Plug-ins write to this local, and the caller's integer is set once, after the relay. The
        // value decides the result, not the plug-in's return: 7 left here gives 1, while -1 gives
        // 0 even if a plug-in returned 1.
        int value = -1;
        RelayUntilHandled(code, reinterpret_cast<intptr_t>(&value));
        *AsInteger(data) = value;
        return value != -1 ? 1 : 0;
    }
    case ExchangeValue24: {
        // Starts from the caller's number, so the caller gets it back unchanged when no plug-in
        // writes another.
        int value = *AsInteger(data);
        RelayUntilHandled(code, reinterpret_cast<intptr_t>(&value));
        *AsInteger(data) = value;
        return 1;
    }
    case Broadcast27: case Broadcast29:
        RelayToAll(code, data);
        return 1;
    case HelpSection:
        host_.ShowHelpSection(*AsInteger(data));
        return 1;
    case BackupSize: {
        int value = 1;
        *AsInteger(data) = host_.ReadBackupSize(&value) ? value : 0;
        return 1;
    }
    case AutoStart:
        host_.SetAutoStart(*AsInteger(data) != 0);
        return 1;
    default:
        // A code without a case counts as served and reaches no plug-in.
        return 1;
    }
}

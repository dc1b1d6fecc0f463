#include "SignalDispatcher.h"

namespace {
int* AsInteger(intptr_t data) { return reinterpret_cast<int*>(data); }
}

SignalDispatcher::SignalDispatcher(Host& host) : host_(host) {}

bool SignalDispatcher::IsAddressCode(int code)
{
    switch (code) {
    case 17: case 18: case 19: case 20: case 23: case 24: case 31: case 38: case 39:
        return true;
    default:
        return false;
    }
}

int SignalDispatcher::RelayUntilHandled(int code, intptr_t data)
{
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
    if (IsAddressCode(code) && (!trustedCaller || data == 0)) return 0;

    switch (code) {
    case 10:
        if (data == 2) {
            RelayToAll(code, data);
        } else {
            host_.SetTrayMenuEnabled(static_cast<int>(data));
        }
        return 1;
    case 11: case 12: case 13: case 14: case 28:
        return RelayUntilHandled(code, data);
    case 17: case 18: case 19: case 20: case 23: {
        int value = -1;
        RelayUntilHandled(code, reinterpret_cast<intptr_t>(&value));
        *AsInteger(data) = value;
        return value != -1 ? 1 : 0;
    }
    case 24: {
        int value = *AsInteger(data);
        RelayUntilHandled(code, reinterpret_cast<intptr_t>(&value));
        *AsInteger(data) = value;
        return 1;
    }
    case 27: case 29:
        RelayToAll(code, data);
        return 1;
    case 31:
        host_.ShowHelpSection(*AsInteger(data));
        return 1;
    case 38: {
        int value = 1;
        *AsInteger(data) = host_.ReadBackupSize(&value) ? value : 0;
        return 1;
    }
    case 39:
        host_.SetAutoStart(*AsInteger(data) != 0);
        return 1;
    default:
        return 1;
    }
}

#pragma once
#include <windows.h>
#include "ServiceLinkView.h"

// The connections this process holds to the services. A connection is a view
// of the services' record; the caller gets a number for it that names its slot
// and the slot's generation, so a number that was closed (or never given) is
// recognised and ignored.
class ConnectionTable {
public:
    static const int kSlots = 64;

    ConnectionTable();
    ~ConnectionTable();
    ConnectionTable(const ConnectionTable&) = delete;
    ConnectionTable& operator=(const ConnectionTable&) = delete;

    // A new connection's number, or 0 when no service runs or every slot is taken.
    int Open();
    // The services stop counting the connection; false when it is not open or
    // was released already.
    bool Release(int connection);
    // Releases the connection if needed and frees its view; false when it is not open.
    bool Close(int connection);

private:
    struct Slot {
        ServiceLinkView view;
        bool open = false;
        bool counted = false;
        unsigned generation = 0;
    };

    // The open slot of a connection number, or nullptr.
    Slot* Find(int connection);
    static void Uncount(Slot& slot);

    CRITICAL_SECTION lock_;
    Slot slots_[kSlots];
};

/*
 * Hands out numbered connections to the services, each backed by a slot with a mapped view of the
 * shared record. Open counts a connection in, Release counts it out but keeps the slot, and Close
 * counts it out if needed and frees the slot. The lock guards the slots between threads of this
 * process; the record's counters need interlocked operations because other processes share them.
 */
#include "ConnectionTable.h"

namespace {

// Connection numbers: the generation above the slot index, kept positive.
const int kIndexBits = 6;
// Generations stay below 2^24, so the largest number is (2^24 - 1) * 64 + 63 = 2^30 - 1, still a
// positive int.
const unsigned kGenerationLimit = 1u << 24;

// Holds the table's lock for one call.
class Locked {
public:
    explicit Locked(CRITICAL_SECTION& lock) : lock_(lock) { EnterCriticalSection(&lock_); }
    ~Locked() { LeaveCriticalSection(&lock_); }
    Locked(const Locked&) = delete;
    Locked& operator=(const Locked&) = delete;

private:
    CRITICAL_SECTION& lock_;
};

}  // namespace

static_assert(ConnectionTable::kSlots <= (1 << kIndexBits), "slot index must fit its bits");

ConnectionTable::ConnectionTable() { InitializeCriticalSection(&lock_); }

ConnectionTable::~ConnectionTable()
{
    // Connections a program never closed go with the library.
    for (Slot& slot : slots_) {
        if (slot.open)
            Uncount(slot);
        slot.view.Close();
    }
    DeleteCriticalSection(&lock_);
}

int ConnectionTable::Open()
{
    Locked locked(lock_);
    for (int index = 0; index < kSlots; ++index) {
        Slot& slot = slots_[index];
        if (slot.open)
            continue;
        if (!slot.view.Open())
            return 0;
        ServiceLinkRecord* record = slot.view.Record();
        // The record outlives its services while someone holds a view of it.
        // An aligned 32-bit read is whole on every processor Windows runs on.
        if (*static_cast<volatile LONG*>(&record->servicesRunning) <= 0) {
            slot.view.Close();
            return 0;
        }
        InterlockedIncrement(&record->openConnections);
        InterlockedIncrement(&record->opened);
        slot.open = true;
        slot.counted = true;
        // Generations start at 1, so no number is 0. Slot 0 gives 64 first and 128 after a close
        // and reopen, which makes the old 64 stale.
        slot.generation = slot.generation + 1 < kGenerationLimit ? slot.generation + 1 : 1;
        return static_cast<int>(slot.generation << kIndexBits) | index;
    }
    return 0;
}

// Call with the lock held. Number 131 splits into slot 3 (131 & 63) and generation 2 (131 >> 6).
ConnectionTable::Slot* ConnectionTable::Find(int connection)
{
    if (connection <= 0)
        return nullptr;
    const unsigned number = static_cast<unsigned>(connection);
    Slot& slot = slots_[number & ((1u << kIndexBits) - 1)];
    if (!slot.open || slot.generation != number >> kIndexBits)
        return nullptr;
    return &slot;
}

// The counted flag lets Release followed by Close lower openConnections just once. The view must
// still be mapped.
void ConnectionTable::Uncount(Slot& slot)
{
    if (!slot.counted)
        return;
    ServiceLinkRecord* record = slot.view.Record();
    InterlockedDecrement(&record->openConnections);
    InterlockedIncrement(&record->released);
    slot.counted = false;
}

bool ConnectionTable::Release(int connection)
{
    Locked locked(lock_);
    Slot* slot = Find(connection);
    if (slot == nullptr || !slot->counted)
        return false;
    Uncount(*slot);
    return true;
}

bool ConnectionTable::Close(int connection)
{
    Locked locked(lock_);
    Slot* slot = Find(connection);
    if (slot == nullptr)
        return false;
    Uncount(*slot);
    // Must come before the view's Close, which clears the record pointer.
    InterlockedIncrement(&slot->view.Record()->closed);
    slot->view.Close();
    slot->open = false;
    return true;
}

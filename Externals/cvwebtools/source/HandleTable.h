#pragma once

#include "cvwebtools/Mutex.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace cvwebtools
{

class RefCounted;

/// The process-wide table through which handles reach their objects. A handle number is 32 bits:
///
/// | bits  | what                                   |
/// |-------|----------------------------------------|
/// | 0-6   | object type (each core's `kHandleType`) |
/// | 7-22  | slot index                             |
/// | 23-31 | low 9 bits of the registration's sequence number |
///
/// Number 0 is the null handle. A freed slot is reused last-freed first, with a new sequence number, so an old
/// handle to it resolves to nothing.
class HandleTable
{
public:
    static constexpr size_t kMaxSlots = 0x10000;

    /// Made on first use and kept to the end of the process.
    static HandleTable& Get();

    uint32_t NextSequence();
    /// True when the object got a slot; `number` receives its handle number.
    bool Register(uint32_t type, uint32_t sequence, RefCounted* object, uint32_t& number);
    /// The object, or null when the number is stale or of another type.
    RefCounted* Resolve(uint32_t number, uint32_t type);
    /// Adds a reference for a copy of a handle: also on a detached object, so that the copy's release balances it.
    /// False when the number names nothing.
    bool AddHandleReference(uint32_t number, uint32_t type);
    /// Drops a handle's reference. A detached object is freed with its last reference. False when the number did not
    /// resolve (also for a detached object).
    bool ReleaseHandleReference(uint32_t number, uint32_t type);
    /// Resolves and adds a reference in one step, so that the object cannot go in between.
    RefCounted* Acquire(uint32_t number, uint32_t type);
    /// Frees the slot when its number matches.
    void Unregister(uint32_t number);
    /// For an object still referenced when its instance ends: it no longer resolves, and the table owns it until
    /// the last handle that names it lets go.
    void Detach(uint32_t number, std::unique_ptr<RefCounted> object);

    size_t GetLiveCount();

private:
    struct Slot
    {
        uint32_t number = 0;
        bool free = false;
        bool detached = false;  ///< then `object` is owned by the table
        RefCounted* object = nullptr;
        int32_t nextFree = -1;
    };

    /// The slot of that number, detached or not; null when it names nothing. The caller holds the mutex.
    Slot* FindLocked(uint32_t number, uint32_t type);
    void FreeLocked(size_t index);

    Mutex m_mutex;
    std::vector<Slot> m_slots;
    int32_t m_freeHead = -1;
    uint32_t m_sequence = 0;
};

}  // namespace cvwebtools

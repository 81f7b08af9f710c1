#include "HandleTable.h"

#include "RefCounted.h"

namespace cvwebtools
{
namespace
{

constexpr uint32_t kTypeMask = 0x7F;
constexpr uint32_t kIndexMask = 0x7FFF80;
constexpr int kIndexShift = 7;
constexpr int kSequenceShift = 23;

}  // namespace

HandleTable& HandleTable::Get()
{
    // Never destroyed: handles may be released by static destructors of their holders.
    static HandleTable* table = new HandleTable;
    return *table;
}

uint32_t HandleTable::NextSequence()
{
    ScopedLock lock(m_mutex);
    return ++m_sequence;
}

bool HandleTable::Register(uint32_t type, uint32_t sequence, RefCounted* object, uint32_t& number)
{
    ScopedLock lock(m_mutex);
    const uint32_t base = (sequence << kSequenceShift) | (type & kTypeMask);
    if (m_freeHead >= 0 && static_cast<size_t>(m_freeHead) < m_slots.size() && m_slots[m_freeHead].free)
    {
        Slot& slot = m_slots[m_freeHead];
        number = ((static_cast<uint32_t>(m_freeHead) << kIndexShift) & kIndexMask) | base;
        m_freeHead = slot.nextFree;
        slot = {number, false, false, object, -1};
        return true;
    }
    m_freeHead = -1;
    if (m_slots.size() >= kMaxSlots)
        return false;
    number = ((static_cast<uint32_t>(m_slots.size()) << kIndexShift) & kIndexMask) | base;
    m_slots.push_back({number, false, false, object, -1});
    return true;
}

HandleTable::Slot* HandleTable::FindLocked(uint32_t number, uint32_t type)
{
    if (number == 0 || (number & kTypeMask) != type)
        return nullptr;
    const size_t index = (number & kIndexMask) >> kIndexShift;
    if (index >= m_slots.size() || m_slots[index].free || m_slots[index].number != number)
        return nullptr;
    return &m_slots[index];
}

void HandleTable::FreeLocked(size_t index)
{
    m_slots[index] = {0, true, false, nullptr, m_freeHead};
    m_freeHead = static_cast<int32_t>(index);
}

RefCounted* HandleTable::Resolve(uint32_t number, uint32_t type)
{
    ScopedLock lock(m_mutex);
    const Slot* slot = FindLocked(number, type);
    return slot && !slot->detached ? slot->object : nullptr;
}

RefCounted* HandleTable::Acquire(uint32_t number, uint32_t type)
{
    ScopedLock lock(m_mutex);
    const Slot* slot = FindLocked(number, type);
    if (!slot || slot->detached)
        return nullptr;
    slot->object->AddRef();
    return slot->object;
}

bool HandleTable::AddHandleReference(uint32_t number, uint32_t type)
{
    ScopedLock lock(m_mutex);
    const Slot* slot = FindLocked(number, type);
    if (!slot)
        return false;
    slot->object->AddRef();
    return true;
}

bool HandleTable::ReleaseHandleReference(uint32_t number, uint32_t type)
{
    std::unique_ptr<RefCounted> freed;
    ScopedLock lock(m_mutex);
    Slot* slot = FindLocked(number, type);
    if (!slot)
        return false;
    const bool detached = slot->detached;
    if (slot->object->Release() == 0 && detached)
    {
        freed.reset(slot->object);
        FreeLocked((number & kIndexMask) >> kIndexShift);
    }
    return !detached;
}

void HandleTable::Unregister(uint32_t number)
{
    ScopedLock lock(m_mutex);
    const size_t index = (number & kIndexMask) >> kIndexShift;
    if (number == 0 || index >= m_slots.size() || m_slots[index].number != number)
        return;
    FreeLocked(index);
}

void HandleTable::Detach(uint32_t number, std::unique_ptr<RefCounted> object)
{
    ScopedLock lock(m_mutex);
    Slot* slot = FindLocked(number, number & kTypeMask);
    if (!slot || slot->object != object.get())
        return;  // not registered: the object goes with `object`
    slot->detached = true;
    object.release();
}

size_t HandleTable::GetLiveCount()
{
    ScopedLock lock(m_mutex);
    size_t live = 0;
    for (const Slot& slot : m_slots)
        live += slot.free ? 0 : 1;
    return live;
}

}  // namespace cvwebtools

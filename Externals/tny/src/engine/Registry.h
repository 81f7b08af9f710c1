#pragma once

#include "core/AccessLock.h"
#include "engine/HandledObject.h"
#include "tny/Handle.h"

#include <array>
#include <map>
#include <memory>
#include <mutex>
#include <shared_mutex>

namespace tny
{

/// Owns the objects of one kind and resolves handles to them. An object may be used while the read side is held,
/// because removing one takes the write side. New objects wait in a pending map with a lock of its own, so that
/// adding one never waits for a pass.
template <class Object>
class Registry : public std::enable_shared_from_this<Registry<Object>>
{
public:
    [[nodiscard]] auto LockForReading() { return std::shared_lock(m_lock); }
    [[nodiscard]] auto LockForWriting() { return std::unique_lock(m_lock); }

    uint64_t NextId() { return m_nextId++; }

    Handle<Object> Add(std::unique_ptr<Object> object)
    {
        Handle<Object> handle = MakeHandle(*object);
        const std::unique_lock lock(m_pendingLock);
        m_pending.emplace(handle.GetId(), std::move(object));
        return handle;
    }

    void AdoptPending()
    {
        const std::unique_lock lock(m_lock);
        const std::unique_lock pendingLock(m_pendingLock);
        m_objects.merge(m_pending);
    }

    /// Calls `action` with the handle's object, if it still exists, and says whether it did.
    template <class Action>
    bool With(const Handle<Object>& handle, Action action)
    {
        const auto lock = LockForReading();
        Object* object = Resolve(handle);
        if (object)
            action(*object);
        return object != nullptr;
    }

    /// In order of ids, without the pending objects.
    template <class Action>
    void ForEachAdopted(Action action)
    {
        const auto lock = LockForReading();
        for (const auto& [id, object] : m_objects)
            action(*object);
    }

    template <class Action>
    void ForEach(Action action)
    {
        const auto lock = LockForReading();
        ForEachAdopted(action);
        const std::shared_lock pendingLock(m_pendingLock);
        for (const auto& [id, object] : m_pending)
            action(*object);
    }

    /// The object must not be removed meanwhile.
    Handle<Object> MakeHandle(Object& object)
    {
        object.AddRef();
        Handle<Object> handle;
        handle.m_id = object.GetId();
        handle.m_slot = object.GetSlot();
        handle.m_generation = m_generations[handle.m_slot].load();
        handle.m_object = &object;
        handle.m_registry = this->weak_from_this();
        return handle;
    }

    /// Needs either side of the lock.
    Object* Find(uint64_t id)
    {
        if (const auto found = m_objects.find(id); found != m_objects.end())
            return found->second.get();
        const std::shared_lock lock(m_pendingLock);
        const auto found = m_pending.find(id);
        return found != m_pending.end() ? found->second.get() : nullptr;
    }

    /// Needs the write side. From here on the object's handles are stale.
    std::unique_ptr<Object> Remove(uint64_t id)
    {
        auto node = m_objects.extract(id);
        if (!node)
        {
            const std::unique_lock lock(m_pendingLock);
            node = m_pending.extract(id);
        }
        if (!node)
            return nullptr;
        ++m_generations[node.mapped()->GetSlot()];
        return std::move(node.mapped());
    }

private:
    using Map = std::map<uint64_t, std::unique_ptr<Object>>;

    /// Costs a search only after an object of the same slot has been removed.
    Object* Resolve(const Handle<Object>& handle)
    {
        if (handle.m_registry.lock().get() != this)
            return nullptr;
        const uint32_t generation = m_generations[handle.m_slot];
        if (handle.m_generation == generation)
            return handle.m_object;
        Object* object = Find(handle.m_id);
        if (object)
            handle.m_generation = generation;
        return object;
    }

    AccessLock m_lock;
    Map m_objects;
    AccessLock m_pendingLock;
    Map m_pending;
    std::atomic<uint64_t> m_nextId = 1;
    std::array<std::atomic<uint32_t>, HandledObject::kSlotCount> m_generations{};
};

}  // namespace tny

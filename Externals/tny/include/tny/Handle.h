#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

namespace tny
{

class DataSource;
class Emitter;
template <class Object>
class Registry;

/// A counted reference to an object of the engine. It stays safe to use after the object or the engine is gone, and
/// then refers to nothing.
template <class Object>
class Handle
{
public:
    static constexpr uint64_t kNullId = ~uint64_t{0};

    Handle() = default;
    Handle(const Handle& other);
    Handle(Handle&& other) noexcept;
    Handle& operator=(Handle other) noexcept;
    ~Handle();

    uint64_t GetId() const { return m_id; }
    bool operator==(const Handle& other) const { return m_id == other.m_id; }

private:
    friend class Registry<Object>;

    void Swap(Handle& other) noexcept;

    uint64_t m_id = kNullId;
    /// `m_object` can be trusted while this equals the registry's counter for the slot.
    mutable std::atomic<uint32_t> m_generation = 0;
    uint32_t m_slot = 0;
    Object* m_object = nullptr;
    std::weak_ptr<Registry<Object>> m_registry;
};

/// A loaded sound. It is unloaded once it has neither handles nor emitters.
using DataHandle = Handle<DataSource>;
/// A playing instance of a sound. It dies once it has no handles and is finished.
using EmitterHandle = Handle<Emitter>;

extern template class Handle<DataSource>;
extern template class Handle<Emitter>;

}  // namespace tny

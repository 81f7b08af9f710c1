#pragma once

#include <atomic>
#include <cstdint>

namespace tny
{

/// What handles refer to. Losing its last handle does not destroy it; the engine's passes do.
class HandledObject
{
public:
    static constexpr uint32_t kSlotCount = 16;

    HandledObject(const HandledObject&) = delete;
    HandledObject& operator=(const HandledObject&) = delete;

    uint64_t GetId() const { return m_id; }
    /// The id as the log prints it.
    long long LogId() const { return static_cast<long long>(m_id); }
    /// Which generation counter vouches for pointers to this object.
    uint32_t GetSlot() const { return m_id % kSlotCount; }

    void AddRef() { ++m_references; }
    void Release() { --m_references; }
    bool IsReferenced() const { return m_references > 0; }

protected:
    explicit HandledObject(uint64_t id) : m_id(id) {}
    ~HandledObject() = default;

private:
    const uint64_t m_id;
    std::atomic<int> m_references = 0;
};

}  // namespace tny

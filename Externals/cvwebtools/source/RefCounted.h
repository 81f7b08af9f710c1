#pragma once

#include <atomic>

namespace cvwebtools
{

/// The base of every object behind a public object or handle. Handles add and drop references; the instance's
/// update destroys an object once `IsUnreferenced` says that nothing needs it any more.
class RefCounted
{
public:
    virtual ~RefCounted() = default;

    virtual bool IsUnreferenced() { return GetReferenceCount() <= 0; }
    /// The new count.
    virtual int AddRef() { return m_references.fetch_add(1, std::memory_order_acq_rel) + 1; }
    /// The count afterwards; never below 0.
    virtual int Release()
    {
        int count = m_references.load(std::memory_order_acquire);
        while (count > 0 && !m_references.compare_exchange_weak(count, count - 1, std::memory_order_acq_rel))
        {
        }
        return count > 0 ? count - 1 : 0;
    }

    int GetReferenceCount() const { return m_references.load(std::memory_order_acquire); }

private:
    std::atomic<int> m_references{0};
};

}  // namespace cvwebtools

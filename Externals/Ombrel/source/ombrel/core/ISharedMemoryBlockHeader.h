#pragma once

#include <boost/intrusive_ptr.hpp>

#include <atomic>
#include <cstdint>

namespace ombrel
{
/// An atomic reference count without a virtual table, for small objects whose type is known statically.
/// `T` derives from it and is held through `boost::intrusive_ptr<T>`; the last holder deletes it.
template <typename T>
class ISharedMemoryBlockHeader
{
public:
    int32_t getReferenceCount() const { return m_referenceCount.load(std::memory_order_acquire); }

protected:
    ISharedMemoryBlockHeader() = default;
    ISharedMemoryBlockHeader(const ISharedMemoryBlockHeader&) {}  // A copy starts without holders.
    ISharedMemoryBlockHeader& operator=(const ISharedMemoryBlockHeader&) { return *this; }
    ~ISharedMemoryBlockHeader() = default;

private:
    friend void intrusive_ptr_add_ref(const T* object)
    {
        object->ISharedMemoryBlockHeader::m_referenceCount.fetch_add(1, std::memory_order_relaxed);
    }

    friend void intrusive_ptr_release(const T* object)
    {
        if constexpr (requires { object->beforeRelease(); })
            object->beforeRelease();
        if (object->ISharedMemoryBlockHeader::m_referenceCount.fetch_sub(1, std::memory_order_acq_rel) == 1)
            delete object;
    }

    mutable std::atomic<int32_t> m_referenceCount{0};
};
}  // namespace ombrel

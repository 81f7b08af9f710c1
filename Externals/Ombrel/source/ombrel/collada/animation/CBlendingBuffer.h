#pragma once

#include "ombrel/collada/animation/CAnimationSet.h"
#include "ombrel/core/ProcessBuffer.h"

namespace ombrel::collada
{

/// Holds some slots of values for every track of a set. The slots of one track lie side by side, ready to be blended.
class IBlendingBuffer
{
public:
    IBlendingBuffer(const IBlendingBuffer&) = delete;
    IBlendingBuffer& operator=(const IBlendingBuffer&) = delete;

    int getSlotCount() const { return m_slotCount; }

    std::byte* getValue(int track, int slot = 0) const
    {
        return m_data + size_t{m_set.getValueOffset(track)} * m_slotCount + size_t{m_set.getValueSize(track)} * slot;
    }

protected:
    IBlendingBuffer(const CAnimationSet& set, int slotCount) : m_set(set), m_slotCount(slotCount) {}
    ~IBlendingBuffer() = default;

    std::byte* m_data = nullptr;

private:
    const CAnimationSet& m_set;
    int m_slotCount;
};

struct SBlendingBufferSlot
{
    IBlendingBuffer* buffer = nullptr;
    int slot = 0;

    std::byte* getValue(int track) const { return buffer->getValue(track, slot); }
};

namespace detail
{

/// It starts zeroed; the set must outlive it.
template <class Allocator>
class CBlendingBuffer final : public IBlendingBuffer
{
public:
    CBlendingBuffer(const CAnimationSet& set, int slotCount)
        : IBlendingBuffer(set, slotCount), m_storage(size_t{set.getValueBufferSize()} * slotCount)
    {
        m_data = m_storage.data();
    }

private:
    std::vector<std::byte, Allocator> m_storage;
};

}  // namespace detail

/// For the length of one evaluation, on the thread's process buffer.
using ScratchBlendingBuffer = detail::CBlendingBuffer<core::SProcessBufferAllocator<std::byte>>;
using LastingBlendingBuffer = detail::CBlendingBuffer<std::allocator<std::byte>>;

}  // namespace ombrel::collada

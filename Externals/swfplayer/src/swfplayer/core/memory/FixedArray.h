#pragma once

#include "swfplayer/core/memory/BlockAllocator.h"
#include "swfplayer/core/memory/Heap.h"

#include <memory>
#include <span>
#include <type_traits>

namespace swfplayer
{

/// Plain records whose count is known once and for all, in storage of their own or of a block allocator.
template <class T>
class FixedArray
{
    static_assert(std::is_trivially_destructible_v<T>);

public:
    FixedArray() = default;
    FixedArray(const FixedArray&) = delete;
    FixedArray& operator=(const FixedArray&) = delete;
    ~FixedArray() { release(); }

    /// Copies the elements into `blocks`, or without it into storage that is freed with the array.
    void assign(std::span<const T> elements, BlockAllocator* blocks = nullptr)
    {
        release();
        if (elements.empty())
            return;
        const size_t bytes = elements.size_bytes();
        m_owned = blocks == nullptr;
        m_elements = {static_cast<T*>(m_owned ? heapAlloc(bytes) : blocks->allocate(bytes)), elements.size()};
        std::uninitialized_copy(elements.begin(), elements.end(), m_elements.begin());
    }

    std::span<const T> view() const { return m_elements; }

private:
    void release()
    {
        if (m_owned)
            heapFree(m_elements.data(), m_elements.size_bytes());
        m_elements = {};
        m_owned = false;
    }

    std::span<T> m_elements;
    bool m_owned = false;
};

}  // namespace swfplayer

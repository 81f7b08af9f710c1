#pragma once

#include <cstddef>
#include <new>
#include <utility>
#include <vector>

namespace swfplayer
{

/// Hands out pieces of a few large blocks and frees them all at once, when it is destroyed.
class BlockAllocator
{
public:
    static constexpr size_t kBlockSize = 65536;
    static constexpr size_t kAlignment = alignof(std::max_align_t);

    BlockAllocator() = default;
    BlockAllocator(const BlockAllocator&) = delete;
    BlockAllocator& operator=(const BlockAllocator&) = delete;
    ~BlockAllocator() { clear(); }

    void* allocate(size_t size);

    /// Constructs an object in a block. Running its destructor is the caller's job.
    template <class T, class... Args>
    T* create(Args&&... args)
    {
        return ::new (allocate(sizeof(T))) T(std::forward<Args>(args)...);
    }

    void clear();

    /// Bytes handed out so far.
    size_t total() const { return m_total; }

private:
    struct Block
    {
        std::byte* data = nullptr;
        size_t used = 0;
        size_t capacity = 0;
    };

    Block& findRoom(size_t size);

    std::vector<Block> m_blocks;
    size_t m_total = 0;
};

}  // namespace swfplayer

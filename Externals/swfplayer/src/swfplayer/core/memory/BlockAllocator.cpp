/*
 * Serves requests by advancing an offset within large blocks. Single pieces are not freed; `clear`
 * releases the blocks and ends the life of every pointer handed out.
 */
#include "swfplayer/core/memory/BlockAllocator.h"

#include "swfplayer/core/memory/Heap.h"

#include <algorithm>

namespace swfplayer
{
namespace
{

/// Older blocks are taken to be full.
constexpr size_t kSearchedBlocks = 3;

}  // namespace

void* BlockAllocator::allocate(size_t size)
{
    // Keeps `used` aligned for the next piece: with an alignment of 16, 20 bytes take 32.
    size = (size + kAlignment - 1) / kAlignment * kAlignment;
    Block& block = findRoom(size);
    m_total += size;
    return block.data + std::exchange(block.used, block.used + size);
}

void BlockAllocator::clear()
{
    for (const Block& block : m_blocks)
        heapFree(block.data, block.capacity);
    m_blocks.clear();
    m_total = 0;
}

BlockAllocator::Block& BlockAllocator::findRoom(size_t size)
{
    for (size_t i = m_blocks.size() - std::min(m_blocks.size(), kSearchedBlocks); i < m_blocks.size(); ++i)
        if (m_blocks[i].used + size <= kBlockSize)
            return m_blocks[i];
    // A larger request gets a block of its own, which is full at once.
    const size_t capacity = std::max(size, kBlockSize);
    return m_blocks.emplace_back(Block{static_cast<std::byte*>(heapAlloc(capacity)), 0, capacity});
}

}  // namespace swfplayer

/*
 * Serves small blocks from the unit heaps and the rest from the general allocator. Allocation and
 * freeing find the heap by the same size lookup, so a wrong size on freeing would miss the page
 * that holds the block. Nothing is pooled before `heapInit` or after `heapShutdown`.
 */
#include "swfplayer/core/memory/Heap.h"

#include "swfplayer/core/io/Log.h"
#include "swfplayer/core/memory/UnitHeap.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace swfplayer
{
namespace
{

struct SizeClass
{
    size_t unitSize;
    size_t unitsPerPage;
};

// A type's size is a multiple of its alignment, so nothing that holds a pointer lands in the classes 4, 12 or 20.
constexpr SizeClass kSizeClasses[] = {{4, 2048}, {8, 1024}, {12, 1024}, {16, 1024}, {20, 1024}, {24, 1024}, {32, 1024}};

#ifdef SPEEDHALL_SANITIZED
// The sanitizers watch each block of the general allocator, but not the units of a page.
constexpr bool kPoolsBlocks = false;
#else
constexpr bool kPoolsBlocks = true;
#endif

constinit bool g_pooling = false;
constinit std::array<UnitHeap, std::size(kSizeClasses)> g_heaps;

// The classes rise in size, so the first that fits wastes the least: 13 bytes go to the heap of
// 16, while 33 bytes fit none and give null.
UnitHeap* heapFor(size_t size)
{
    if (g_pooling)
        for (UnitHeap& heap : g_heaps)
            if (size <= heap.unitSize())
                return &heap;
    return nullptr;
}

bool returnToPool(void* block, size_t size)
{
    if (size == 0)
        return std::any_of(g_heaps.begin(), g_heaps.end(), [block](UnitHeap& heap) { return heap.free(block); });
    UnitHeap* heap = heapFor(size);
    return heap && heap->free(block);
}

}  // namespace

void heapInit()
{
    if (g_pooling || !kPoolsBlocks)
        return;
    for (size_t i = 0; i < g_heaps.size(); ++i)
        g_heaps[i].init(kSizeClasses[i].unitSize, kSizeClasses[i].unitsPerPage);
    g_pooling = true;
}

void heapShutdown()
{
    for (UnitHeap& heap : g_heaps)
    {
        // Has to come before `release`, which resets the unit size and the counts that the message
        // needs.
        if (const int used = heap.usedBytes(); used > 0)
            logMessage("warning: heap size=%d still has %d bytes used\n", static_cast<int>(heap.unitSize()), used);
        heap.release();
    }
    g_pooling = false;
}

void* heapAlloc(size_t size)
{
    if (UnitHeap* heap = heapFor(size))
        if (void* unit = heap->alloc(size))
            return unit;
    return std::memset(::operator new(size), 0, size);
}

void* heapRealloc(void* block, size_t newSize, size_t oldSize)
{
    // The block may stay only when both sizes share a class: 17 to 20 bytes stays, 20 to 21 moves.
    // `owns` rules out a small block that came from the general allocator because the pages were
    // full.
    if (UnitHeap* heap = heapFor(oldSize); heap && heap == heapFor(newSize) && heap->owns(block))
        return block;
    void* moved = heapAlloc(newSize);
    if (block)
        std::memcpy(moved, block, std::min(newSize, oldSize));
    heapFree(block, oldSize);
    return moved;
}

void heapFree(void* block, size_t size)
{
    if (block && !returnToPool(block, size))
        ::operator delete(block);
}

}  // namespace swfplayer

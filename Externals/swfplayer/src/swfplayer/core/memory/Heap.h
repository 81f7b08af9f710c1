#pragma once

#include <cstddef>

namespace swfplayer
{

/// Switches pooling on: from now on blocks of up to 32 bytes come from pages of equal units. A build with the
/// sanitizers pools nothing, so that they see every block come and go.
void heapInit();

/// Reports the blocks still in use, frees the pages and switches pooling off.
void heapShutdown();

/// A block aligned for any type of `size` bytes. Pooled blocks are not cleared; larger ones are.
void* heapAlloc(size_t size);

inline void* heapAllocSmall(size_t size)
{
    return heapAlloc(size);
}

inline void* heapAllocObject(size_t size)
{
    return heapAlloc(size);
}

void* heapRealloc(void* block, size_t newSize, size_t oldSize);

/// `size` is the size that was asked for, or 0 when it is not known.
void heapFree(void* block, size_t size);

/// Base of the classes whose `new` uses the player's heap.
struct HeapObject
{
    static void* operator new(size_t size) { return heapAllocObject(size); }
    static void operator delete(void* block, size_t size) { heapFree(block, size); }
};

}  // namespace swfplayer

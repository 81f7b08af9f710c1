#pragma once

#include <cstddef>

namespace dravo
{

/// Small short-lived blocks, cut without locking from a page of the calling thread. Blocks are not zero-filled.
class ThreadLocalAllocator
{
public:
    static constexpr size_t kPageSize = 1024;

    /// Aligned like `malloc`. A request too large for a page goes to the heap.
    static void* Alloc(size_t size);
    /// On any thread.
    static void Free(void* block);
};

/// A base that gives a class's objects their memory from the `ThreadLocalAllocator`.
struct ThreadLocalAllocated
{
    static void* operator new(size_t size) { return ThreadLocalAllocator::Alloc(size); }
    static void operator delete(void* block) { ThreadLocalAllocator::Free(block); }
};

}  // namespace dravo

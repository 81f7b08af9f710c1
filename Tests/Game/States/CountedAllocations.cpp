/*
 * Replaces the program's global `operator new` and `operator delete`, so that `CountedBytesInUse`
 * can tell how many requested bytes are outstanding. Each form of new here goes through
 * `Allocate`, which puts a Header before the memory and adds the size; each form of delete goes
 * through `Release`, which reads that Header and takes the same size off. A pointer given to one
 * of these deletes must therefore come from one of these news. Under the sanitizers none of this
 * is built.
 */
#include "Game/States/CountedAllocations.h"

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)

int64_t test::CountedBytesInUse()
{
    return -1;
}

#else

namespace
{

// Constant-initialised, so it is ready for allocations made while other globals are being
// constructed; atomic, as any thread may allocate.
std::atomic<int64_t> g_bytesInUse{0};

/// Each block starts with its size and the address that the allocator gave, so that every form of delete finds both.
struct Header
{
    // As asked for, without header and padding.
    size_t size = 0;
    void* block = nullptr;
};
static_assert(sizeof(Header) % alignof(std::max_align_t) == 0);

void* Allocate(size_t size, size_t alignment, bool throws)
{
    // malloc gives max_align_t's alignment; room for a larger one comes on top.
    const size_t extra = alignment > alignof(std::max_align_t) ? alignment : 0;
    void* block = std::malloc(sizeof(Header) + extra + size);
    if (!block)
    {
        if (throws)
            throw std::bad_alloc();
        return nullptr;
    }
    // With a 16-byte Header, a block at 0x1010 and alignment 64, the address goes from 0x1020 up
    // to 0x1040. That skips at most 63 bytes, which `extra` covers, and leaves the Header's room
    // in front.
    uintptr_t address = reinterpret_cast<uintptr_t>(block) + sizeof(Header);
    if (extra != 0)
        address = (address + alignment - 1) / alignment * alignment;
    auto* result = reinterpret_cast<Header*>(address);
    result[-1] = {size, block};
    g_bytesInUse.fetch_add(static_cast<int64_t>(size), std::memory_order_relaxed);
    return result;
}

void Release(void* pointer)
{
    if (!pointer)
        return;
    // Copied, as the Header lies in the block that is freed below.
    const Header header = static_cast<Header*>(pointer)[-1];
    g_bytesInUse.fetch_sub(static_cast<int64_t>(header.size), std::memory_order_relaxed);
    std::free(header.block);
}

}  // namespace

int64_t test::CountedBytesInUse()
{
    return g_bytesInUse.load();
}

void* operator new(size_t size)
{
    return Allocate(size, 0, true);
}
void* operator new[](size_t size)
{
    return Allocate(size, 0, true);
}
void* operator new(size_t size, const std::nothrow_t&) noexcept
{
    return Allocate(size, 0, false);
}
void* operator new[](size_t size, const std::nothrow_t&) noexcept
{
    return Allocate(size, 0, false);
}
void* operator new(size_t size, std::align_val_t alignment)
{
    return Allocate(size, static_cast<size_t>(alignment), true);
}
void* operator new[](size_t size, std::align_val_t alignment)
{
    return Allocate(size, static_cast<size_t>(alignment), true);
}
void* operator new(size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept
{
    return Allocate(size, static_cast<size_t>(alignment), false);
}
void* operator new[](size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept
{
    return Allocate(size, static_cast<size_t>(alignment), false);
}

// The forms below can ignore the size and alignment they are given, as the Header holds what
// `Release` needs.
void operator delete(void* pointer) noexcept
{
    Release(pointer);
}
void operator delete[](void* pointer) noexcept
{
    Release(pointer);
}
void operator delete(void* pointer, size_t) noexcept
{
    Release(pointer);
}
void operator delete[](void* pointer, size_t) noexcept
{
    Release(pointer);
}
void operator delete(void* pointer, std::align_val_t) noexcept
{
    Release(pointer);
}
void operator delete[](void* pointer, std::align_val_t) noexcept
{
    Release(pointer);
}
void operator delete(void* pointer, size_t, std::align_val_t) noexcept
{
    Release(pointer);
}
void operator delete[](void* pointer, size_t, std::align_val_t) noexcept
{
    Release(pointer);
}
void operator delete(void* pointer, const std::nothrow_t&) noexcept
{
    Release(pointer);
}
void operator delete[](void* pointer, const std::nothrow_t&) noexcept
{
    Release(pointer);
}
void operator delete(void* pointer, std::align_val_t, const std::nothrow_t&) noexcept
{
    Release(pointer);
}
void operator delete[](void* pointer, std::align_val_t, const std::nothrow_t&) noexcept
{
    Release(pointer);
}

#endif

// The program's allocation functions: every block from `new` starts out zeroed.
//
// The sanitizers bring their own, which catch more, so these step aside there. The array and
// no-throw forms of the standard library forward to the ones below.

#include "App/Core/Allocation.h"

#ifdef SPEEDHALL_SANITIZED

bool IsAllocationZeroFilled()
{
    return false;
}

#else

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

namespace
{

/// Compilers take the result of `new` to be non-null, so failure has to throw.
void* Checked(void* block)
{
    if (!block)
    {
        std::fputs("Out of memory:", stdout);
        throw std::bad_alloc();
    }
    return block;
}

}  // namespace

bool IsAllocationZeroFilled()
{
    return true;
}

void* operator new(std::size_t size)
{
    return Checked(std::calloc(1, std::max<std::size_t>(size, 1)));
}

void* operator new(std::size_t size, std::align_val_t alignment)
{
    void* block = nullptr;
    const std::size_t boundary = std::max(static_cast<std::size_t>(alignment), sizeof(void*));
    const bool allocated = posix_memalign(&block, boundary, std::max<std::size_t>(size, 1)) == 0;
    return std::memset(Checked(allocated ? block : nullptr), 0, size);
}

void operator delete(void* block) noexcept
{
    std::free(block);
}

void operator delete(void* block, std::size_t) noexcept
{
    std::free(block);
}

void operator delete(void* block, std::align_val_t) noexcept
{
    std::free(block);
}

void operator delete(void* block, std::size_t, std::align_val_t) noexcept
{
    std::free(block);
}

#endif

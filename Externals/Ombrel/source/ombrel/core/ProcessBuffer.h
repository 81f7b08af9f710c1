#pragma once

#include "ombrel/Log.h"

#include <cstddef>
#include <new>
#include <vector>

namespace ombrel
{
class ILogger;
}

/// Scratch memory for the duration of one operation. Every function acts on the calling thread's own
/// CProcessBufferHeap, so a block must be released by the thread that took it.
namespace ombrel::core
{

enum E_PROCESS_BUFFER_RESIZE_RESULT
{
    EPBRR_DONE = 0,
    EPBRR_BLOCKS_IN_USE = 1,
    EPBRR_OUT_OF_MEMORY = 2,
};

/// An uninitialised block aligned to 16 bytes. What does not fit comes from the general heap, or is null when the
/// heap mode forbids that.
void* allocProcessBuffer(size_t size);
/// Null is ignored.
void releaseProcessBuffer(void* block);

/// True, the default, when requests that do not fit overflow to the general heap.
bool getProcessBufferHeapMode();
void setProcessBufferHeapMode(bool overflow);

E_PROCESS_BUFFER_RESIZE_RESULT setProcessBufferHeapSize(size_t bytes);
/// The largest request that fits now, in bytes.
size_t getProcessBufferFreeSize();
/// Logs each block in use (the logger may be null) and returns their number.
int listProcessBufferBlocks(ILogger* logger, E_LOG_LEVEL level);

/// Lets standard containers use the scratch heap. It overflows to the general heap whatever the heap mode.
template <class T>
struct SProcessBufferAllocator
{
    using value_type = T;

    SProcessBufferAllocator() = default;
    template <class U>
    SProcessBufferAllocator(const SProcessBufferAllocator<U>&)
    {
    }

    T* allocate(size_t count)
    {
        const bool mode = getProcessBufferHeapMode();
        setProcessBufferHeapMode(true);
        void* block = allocProcessBuffer(count * sizeof(T));
        setProcessBufferHeapMode(mode);
        if (!block)
            throw std::bad_alloc();
        return static_cast<T*>(block);
    }
    void deallocate(T* block, size_t) { releaseProcessBuffer(block); }

    bool operator==(const SProcessBufferAllocator&) const = default;
};

/// The usual way to hold scratch memory: `ProcessVector<uint8_t> row(pitch);`
template <class T>
using ProcessVector = std::vector<T, SProcessBufferAllocator<T>>;

}  // namespace ombrel::core

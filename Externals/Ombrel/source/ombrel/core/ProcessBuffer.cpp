/*
 * Forwards each call to the heap object of the calling thread, which is looked up anew every time,
 * so nothing is cached or locked here. Mode, size and blocks in use therefore belong to one
 * thread: changing the mode on a worker leaves the other threads as they were.
 */
#include "ombrel/core/ProcessBuffer.h"

#include "ombrel/core/CProcessBufferHeap.h"

namespace ombrel::core
{

void* allocProcessBuffer(size_t size)
{
    return CProcessBufferHeap::forThisThread().allocate(size);
}

void releaseProcessBuffer(void* block)
{
    CProcessBufferHeap::forThisThread().release(block);
}

bool getProcessBufferHeapMode()
{
    return CProcessBufferHeap::forThisThread().getOverflow();
}

void setProcessBufferHeapMode(bool overflow)
{
    CProcessBufferHeap::forThisThread().setOverflow(overflow);
}

E_PROCESS_BUFFER_RESIZE_RESULT setProcessBufferHeapSize(size_t bytes)
{
    return CProcessBufferHeap::forThisThread().resize(bytes);
}

size_t getProcessBufferFreeSize()
{
    return CProcessBufferHeap::forThisThread().getFreeSize();
}

int listProcessBufferBlocks(ILogger* logger, E_LOG_LEVEL level)
{
    return CProcessBufferHeap::forThisThread().listBlocks(logger, level);
}

}  // namespace ombrel::core

/*
 * Counts the devices that use the engine, so that the first one sets up the scratch heaps and the
 * last one tears down its thread's heap.
 */
#include "ombrel/EngineLibrary.h"

#include "dravo/task/TaskThread.h"
#include "ombrel/ILogger.h"
#include "ombrel/core/CProcessBufferHeap.h"

namespace ombrel
{
namespace
{

constexpr size_t kMainHeapBytes = 0x20000;

int g_userCount = 0;

void sizeWorkerHeap(int bytes)
{
    // A count of 0 or less leaves the heap alone; cast to size_t, a negative one would become
    // enormous.
    if (bytes > 0)
        core::setProcessBufferHeapSize(static_cast<size_t>(bytes));
}

}  // namespace

bool initEngineLibrary()
{
    // With two devices the count goes 0, 1, 2 and back, and only the first and the last call get
    // past their tests.
    if (g_userCount++ != 0)
        return false;
    dravo::TaskThreadBase::SetProcessBufferHook(&sizeWorkerHeap);
    core::setProcessBufferHeapSize(kMainHeapBytes);
    return true;
}

bool shutdownEngineLibrary()
{
    if (--g_userCount != 0)
        return false;

    // This picks the calling thread's heap, so the last call belongs on the thread that made the
    // first.
    auto& heap = core::CProcessBufferHeap::forThisThread();
    if (heap.resize(0) == core::EPBRR_BLOCKS_IN_USE)
    {
        // The blocks are listed before the buffer that holds them is discarded.
        log("Freeing process buffer heap would fail due to the following allocated blocks:", ELL_ERROR);
        heap.listBlocks(getCurrentLogger().get(), ELL_ERROR);
        log("Freeing anyways (at Ombrel exit)", ELL_ERROR);
        heap.discardBuffer();
    }
    return true;
}

}  // namespace ombrel

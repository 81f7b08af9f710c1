/*
 * Checks who owns memory and when it is given back: counted objects, the process buffer heap, the
 * library's start and end, and shared strings, along with the bounds checks of the byte reader.
 * Several tests use threads, and they join them before looking at the result. The library test
 * depends on its order, since each successful or repeated start needs its own shutdown.
 */
#include "host/Log.h"
#include "ombrel/EngineLibrary.h"
#include "ombrel/IReferenceCounted.h"
#include "ombrel/core/ByteReader.h"
#include "ombrel/core/CProcessBufferHeap.h"
#include "ombrel/core/SSharedString.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <thread>

namespace ombrel::core
{
namespace
{

TEST(ReferenceCounting, TheLastOwnerOnAnyThreadRunsTheHookAndThenDeletes)
{
    struct CProbe : IReferenceCounted
    {
        explicit CProbe(std::string& events) : events(events) {}
        ~CProbe() override { events += "deleted"; }
        void onLastReference() override { events += "hook "; }
        std::string& events;
    };

    std::string events;
    {
        // Declared before `probe`, so it is destroyed after it; the jthread destructors then join,
        // and `events` is read only when all owners are done.
        std::vector<std::jthread> owners;
        auto probe = makeCounted<CProbe>(events);
        EXPECT_EQ(probe->getReferenceCount(), 1);
        // Each thread holds its own copy of the pointer. `mutable` is needed so that the lambda
        // may reset it.
        for (int i = 0; i < 4; ++i)
            owners.emplace_back([probe]() mutable { probe.reset(); });
    }
    EXPECT_EQ(events, "hook deleted");
}

TEST(ProcessBufferHeap, KeepsBlocksApartAndRecoversAllSpaceInAnyOrderOfRelease)
{
    CProcessBufferHeap heap;
    ASSERT_EQ(heap.resize(4096), EPBRR_DONE);
    const size_t capacity = heap.getFreeSize();

    std::mt19937 random(1);
    std::vector<std::span<uint8_t>> blocks;
    // After 5000 steps only releases follow, until no block is left.
    for (int step = 0; step < 5000 || !blocks.empty(); ++step)
    {
        if (step < 5000 && (blocks.empty() || random() % 2))
        {
            const size_t size = random() % 200;
            blocks.emplace_back(static_cast<uint8_t*>(heap.allocate(size)), size);
            ASSERT_EQ(reinterpret_cast<uintptr_t>(blocks.back().data()) % 16, 0u);
            // The block is filled with its own size, at most 199 and so within a byte. A block of
            // another size that overlapped it would spoil the count made before release.
            std::fill_n(blocks.back().data(), size, static_cast<uint8_t>(size));
            continue;
        }
        const auto block = blocks.begin() + random() % blocks.size();
        ASSERT_EQ(size_t(std::count(block->begin(), block->end(), block->size())), block->size());
        heap.release(block->data());
        blocks.erase(block);
    }
    EXPECT_EQ(heap.getFreeSize(), capacity);
}

TEST(ProcessBufferHeap, RefusesWhatDoesNotFitWithoutOverflowAndResizingWhileInUse)
{
    CProcessBufferHeap heap;
    heap.setOverflow(false);
    // Without overflow, a heap that has no size yet can give nothing.
    EXPECT_EQ(heap.allocate(1), nullptr);
    heap.resize(256);
    EXPECT_EQ(heap.allocate(heap.getFreeSize() + 1), nullptr);
    void* all = heap.allocate(heap.getFreeSize());
    ASSERT_NE(all, nullptr);
    // Even an empty block needs some space, and the heap is full.
    EXPECT_EQ(heap.allocate(0), nullptr);
    // A new size is refused while a block is in use, but asking for the present size succeeds.
    EXPECT_EQ(heap.resize(512), EPBRR_BLOCKS_IN_USE);
    EXPECT_EQ(heap.resize(256), EPBRR_DONE);
    EXPECT_EQ(heap.listBlocks(nullptr, ELL_ERROR), 1);
    heap.release(all);
}

TEST(EngineLibrary, SizesOnlyTheStartingThreadsHeapAndReportsLeaksAtTheEnd)
{
    const host::LogCapture log;
    EXPECT_TRUE(initEngineLibrary());
    // The second start reports false but still counts, so the first shutdown below returns false
    // and only the second ends the library.
    EXPECT_FALSE(initEngineLibrary());
    EXPECT_EQ(getProcessBufferFreeSize(), 0x20000u - 8);
    std::thread([] {
        // Another thread's heap has no size, yet the vector works there because requests that do
        // not fit overflow.
        EXPECT_EQ(getProcessBufferFreeSize(), 0u);
        EXPECT_EQ(ProcessVector<int>(1000, 7).back(), 7);
    }).join();

    // Left unreleased on purpose; the last shutdown has to report its 24 bytes.
    allocProcessBuffer(24);
    EXPECT_FALSE(shutdownEngineLibrary());
    EXPECT_TRUE(shutdownEngineLibrary());
    EXPECT_TRUE(log.Contains(":       24\nFreeing anyways (at Ombrel exit)")) << log.Text();
}

TEST(SharedString, EqualTextsShareAnEntryThatEndsWithItsLastHolder)
{
    // With false as the second argument the text is only looked up, so no entry is made and the
    // result is empty.
    EXPECT_FALSE(SSharedString("abc", false));
    {
        const SSharedString first("abc");
        EXPECT_EQ(first, SSharedString(std::string("abc"), false));
        EXPECT_NE(first, SSharedString("abd"));
        // The strings compared above were temporaries and have already given up their hold.
        EXPECT_EQ(first.getReferenceCount(), 1);
    }
    EXPECT_FALSE(SSharedString("abc", false));
    EXPECT_TRUE(SSharedString("", false));
    EXPECT_FALSE(SSharedString(nullptr));
}

TEST(SharedString, ThreadsMayInternAndDropTheSameText)
{
    std::vector<std::jthread> threads;
    for (int i = 0; i < 4; ++i)
        threads.emplace_back([] {
            // Both temporaries end with the statement, so the entry keeps being dropped by one
            // thread while others ask for it.
            for (int round = 0; round < 5000; ++round)
                ASSERT_EQ(SSharedString("contended"), SSharedString("contended"));
        });
    // Clearing joins the threads, so no holder is left when the text is looked up.
    threads.clear();
    EXPECT_FALSE(SSharedString("contended", false));
}

TEST(ByteReader, ReadsLittleEndianAndStaysFailedAfterAnOverrun)
{
    const uint8_t bytes[] = {1, 2, 'h', 'i', 0, 'x', 'y'};
    ByteReader reader(bytes);
    EXPECT_EQ(reader.readU16(), 0x0201);
    EXPECT_EQ(reader.readCString(), "hi");
    // The product of count and size wraps to 0 here, so multiplying before the check would let it
    // through. Asking does not fail the reader.
    EXPECT_FALSE(reader.holds(SIZE_MAX / 2 + 1, 2));
    EXPECT_TRUE(reader.ok());
    // No zero follows the last two bytes, so this read fails. From then on seek refuses and reads
    // give 0, although the first byte is 1.
    EXPECT_EQ(reader.readCString(), "");
    EXPECT_FALSE(reader.seek(0));
    EXPECT_EQ(reader.readU8(), 0);
}

}  // namespace
}  // namespace ombrel::core

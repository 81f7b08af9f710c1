/*
 * Checks two guarantees of the core code: new memory is zeroed even when reused, and a surplus
 * unlock does no harm to a mutex.
 */
#include "App/Core/Allocation.h"
#include "App/Core/Mutex.h"

#include <gtest/gtest.h>

namespace
{

TEST(Allocation, ReusedMemoryComesBackZeroed)
{
    if (!IsAllocationZeroFilled())
        GTEST_SKIP() << "the sanitizer's allocator is in use";
    // Each round fills its block with -1 and frees it, so a later round is likely to get used
    // memory.
    for (int round = 0; round < 3; ++round)
    {
        constexpr int kCount = 64;
        const std::unique_ptr<volatile int[]> block(new int[kCount]);
        for (int i = 0; i < kCount; ++i)
        {
            ASSERT_EQ(+block[i], 0);
            block[i] = -1;
        }
    }
}

TEST(Mutex, ToleratesAnUnlockTooMany)
{
    Mutex mutex;
    mutex.Lock();
    EXPECT_TRUE(mutex.IsLocked());
    mutex.Unlock();
    // The surplus call must not upset the state, or the lock taken below would not show as held.
    mutex.Unlock();
    EXPECT_FALSE(mutex.IsLocked());
    const std::scoped_lock lock(mutex);
    EXPECT_TRUE(mutex.IsLocked());
}

}  // namespace

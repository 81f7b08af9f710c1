/*
 * Runs small entry functions on cvwebtools threads and checks what they leave behind through the
 * two pointers handed to each entry. The thread tests go through Start, the end of the entry and
 * Join, and a plain int result is read only after Join. The mutex test needs a second thread,
 * because the lock has to be tried while the test's own thread holds it.
 */
#include "Online/Support/NamedThreads.h"

#include "cvwebtools/Mutex.h"
#include "cvwebtools/Thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>

namespace
{

void AddBoth(void* first, void* second)
{
    static_cast<std::atomic<int>*>(first)->fetch_add(*static_cast<int*>(second));
}

/// Recurses with a frame of about 1 KiB, far past what a 64 KiB stack holds.
int Descend(int depth)
{
    volatile char frame[1024];
    frame[0] = 1;
    // The stored 1 is added after the call returns, so each level needs its own frame:
    // Descend(1000) takes 1001 of them, about 1 MiB, and returns 1000.
    return depth == 0 ? 0 : frame[0] + Descend(depth - 1);
}

void DescendDeep(void* result, void*)
{
    *static_cast<int*>(result) = Descend(1000);
}

}  // namespace

TEST(WebToolsThread, RunsItsEntryAndIsReapedWhenJoinedAfterItEnded)
{
    constexpr const char* kName = "A thread with a long name";
    // The first 15 characters of kName, as many as Linux keeps of a thread's name.
    const size_t before = test::CountNamedThreads("A thread with a");
    std::atomic<int> sum = 1;
    int add = 41;
    {
        cvwebtools::Thread thread(&AddBoth, &sum, &add, kName);
        EXPECT_EQ(thread.GetState(), cvwebtools::Thread::Created);
        thread.Start(static_cast<int>(cvwebtools::ThreadPriority::Low));
        while (thread.GetState() == cvwebtools::Thread::Running)
            cvwebtools::Thread::Sleep(1);
        EXPECT_EQ(thread.GetState(), cvwebtools::Thread::Created);
        EXPECT_EQ(sum.load(), 42);
        // The entry has returned, but the system thread is only gone once it is joined.
        thread.Join();
        EXPECT_EQ(test::CountNamedThreads("A thread with a"), before);
    }
}

TEST(WebToolsThread, TakesTheSystemsDefaultStack)
{
    int result = -1;
    cvwebtools::Thread thread(&DescendDeep, &result, nullptr, "deep");
    thread.Start(static_cast<int>(cvwebtools::ThreadPriority::Normal));
    thread.Join();
    EXPECT_EQ(result, 1000);
}

TEST(WebToolsMutex, TryLockFailsWhileHeldAndConditionTimesOut)
{
    cvwebtools::Mutex mutex;
    cvwebtools::Condition condition(mutex);
    mutex.Lock();
    std::atomic<int> tried = -1;
    cvwebtools::Thread other(
        [](void* m, void* t) {
            static_cast<std::atomic<int>*>(t)->store(static_cast<cvwebtools::Mutex*>(m)->TryLock());
        },
        &mutex, &tried, nullptr);
    other.Start(2);
    other.Join();
    // Still -1 would mean that the entry never ran.
    EXPECT_EQ(tried.load(), 0);
    EXPECT_FALSE(condition.Wait(10));
    EXPECT_EQ(mutex.Unlock(), 0);
    EXPECT_EQ(mutex.TryLock(), 1);
    mutex.Unlock();
}

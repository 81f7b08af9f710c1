/*
 * Stresses locks, thread callbacks, task queues and the per-thread allocator with real threads.
 * Workers start in a guard object that stops them again at the end of its scope, and tasks reach
 * them through a queue chosen by a tag type. Several tests share plain variables with tasks and
 * rely on joins and waits for ordering, so those calls must stay where they are.
 */
#include "dravo/core/Globals.h"
#include "dravo/task/TaskDirector.h"
#include "dravo/thread/ReadWriteLock.h"
#include "dravo/thread/ThreadLocal.h"
#include "dravo/thread/ThreadRegistry.h"
#include "host/Clock.h"

#include <cstring>
#include <future>
#include <gmock/gmock.h>
#include <set>

namespace
{

using namespace dravo;

// Runs the body to its end on a new thread and returns its result. The caller is blocked meanwhile
// and keeps its locks, which is what the lock tests need.
template <class Body>
auto OnAnotherThread(Body body)
{
    return std::async(std::launch::async, body).get();
}

/// Longer than any worker here takes to finish; ms.
constexpr unsigned kWorkerExitLimitMs = 10'000;

// Starts workers for one task type and requires them to stop within the limit on destruction. A
// test may reap the list itself first; the destructor then finds it empty.
template <class Type>
class Workers
{
public:
    explicit Workers(size_t count) { TaskDirector::GetInstance().StartThread<TaskThread<Type>>(m_list, count); }
    ~Workers() { EXPECT_TRUE(TaskDirector::GetInstance().StopAndReapThreads(m_list, kWorkerExitLimitMs)); }

    TaskDirector::ThreadList& List() { return m_list; }

private:
    TaskDirector::ThreadList m_list;
};

TEST(ReadWriteLock, TheWriterNestsAndOthersTimeOut)
{
    ReadWriteLock lock;
    // The unlock runs just when the lock was obtained, so a timeout leaves the count of readers as
    // it was.
    const auto otherCanRead = [&] { return OnAnotherThread([&] { return lock.ReadLock(5) && lock.ReadUnlock(); }); };
    {
        const ScopedWriteLock outer(lock);
        {
            const ScopedWriteLock inner(lock);
            // The thread that holds the write lock may also read without blocking itself.
            const ScopedReadLock read(lock);
        }
        EXPECT_FALSE(otherCanRead());
    }
    const ScopedReadLock read(lock);
    EXPECT_TRUE(otherCanRead());
    EXPECT_FALSE(OnAnotherThread([&] { return lock.WriteLock(5); }));
}

TEST(Thread, RunsBetweenItsCallbacksWithItsOwnVariables)
{
    static ThreadLocal<std::string> trace(">");
    static std::atomic<int> goodTraces = 0;
    // Nothing here removes the callbacks from the global registry, so threads of later tests can
    // still run them. What they refer to therefore has to be static.
    static char names[] = "ab";
    const auto append = [](void* name) { trace.Get() += *static_cast<char*>(name); };
    const auto check = [](void*) { goodTraces += trace.Get() == ">ab-ba"; };

    ThreadRegistry& registry = GetGlobals()->GetThreadRegistry();
    // Start callbacks run in the order added and end callbacks in reverse, so check, added first,
    // runs last. Each thread begins with its own ">", gains "ab", then "-" from the body, then
    // "ba".
    registry.AddThreadCallbacks([](void*) {}, check, nullptr);
    registry.AddThreadCallbacks(append, append, &names[0]);
    registry.AddThreadCallbacks(append, append, &names[1]);

    task_detail::TRunnable body([] { trace.Get() += Thread::IsMainThread() ? '!' : '-'; });
    {
        // The inner scope ends the threads' lifetime before the count is read. The shared body is
        // declared outside because all 20 threads use it.
        Thread threads[20];
        for (Thread& thread : threads)
            ASSERT_TRUE(thread.Start(body));
    }
    EXPECT_EQ(goodTraces, 20);
    EXPECT_TRUE(Thread::IsMainThread());
}

TEST(Tasks, ManyProducersAndWorkersRunEachTaskOnce)
{
    constexpr int kProducers = 4;
    constexpr int kEach = 2000;
    std::vector<int> runs(kProducers * kEach);
    const Workers<CPU_TASK> workers(3);
    {
        // The producers join at the end of this scope, so all 8000 tasks are pushed before Finish
        // is called.
        std::vector<std::jthread> producers;
        for (int first = 0; first < kProducers * kEach; first += kEach)
        {
            producers.emplace_back([&runs, first] {
                // Each task has an element to itself, so the increments need no lock, and a task
                // that ran twice would show as 2.
                for (int i = first; i < first + kEach; ++i)
                    PushTask<CPU_TASK>([&runs, i] { ++runs[i]; });
            });
        }
    }
    TaskManager::GetInstance<CPU_TASK>().Finish();
    EXPECT_THAT(runs, testing::Each(1));
}

TEST(Tasks, AWorkerNeverMissesAWakeUp)
{
    struct Ping;
    const Workers<Ping> worker(1);
    int count = 0;
    // The single worker can run out of work after each round. A lost wake-up would show as a hang
    // here, not as a wrong count.
    for (int i = 0; i < 3000; ++i)
        RunTaskAndWait<Ping>([&] { ++count; });
    EXPECT_EQ(count, 3000);
}

// A test or a scripted game owns a manual clock, on which the host's sleeps take no time at all.
TEST(Tasks, StoppingWorkersWaitsInRealTimeForThemToFinishButNotForever)
{
    struct Stuck;
    const host::ManualClock clock;
    TaskDirector& director = TaskDirector::GetInstance();
    {
        Workers<CPU_TASK> workers(2);
        ASSERT_EQ(workers.List().size(), 2u);
        EXPECT_TRUE(director.StopAndReapThreads(workers.List(), kWorkerExitLimitMs));
        EXPECT_TRUE(workers.List().empty());
    }

    constexpr unsigned kShortLimitMs = 20;
    std::atomic<bool> started = false;
    std::atomic<bool> release = false;
    // Declared after the flags, the workers are destroyed before them, so the task's references
    // stay valid until its thread has ended.
    Workers<Stuck> workers(1);
    PushTask<Stuck>([&] {
        started = true;
        while (!release)
            Thread::Sleep(1);
    });
    while (!started)
        Thread::Sleep(1);
    const auto start = std::chrono::steady_clock::now();
    // A timeout must leave the worker in the list, because the second call, after the release, has
    // to find and reap it.
    EXPECT_FALSE(director.StopAndReapThreads(workers.List(), kShortLimitMs)) << "the worker is still in its task";
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    release = true;
    EXPECT_TRUE(director.StopAndReapThreads(workers.List(), kWorkerExitLimitMs));
}

TEST(Tasks, ATimeSliceRunsAtLeastOneTaskInPushOrder)
{
    struct Sliced;
    host::ManualClock clock;
    std::vector<int> order;
    for (int i = 0; i < 3; ++i)
    {
        PushTask<Sliced>([&, i] {
            order.push_back(i);
            // The tasks move the clock themselves, so the result does not depend on the machine.
            // The first uses 900 µs of a 500 µs slice and ends it alone; the other two take 200 µs
            // together and fit into the next slice along with last.
            clock.AdvanceMicroseconds(i == 0 ? 900 : 100);
        });
    }
    Task last(false, [] {});
    TaskDefaultBehavior<Sliced>::Push(&last);

    TaskHandlerConsumeTimeSlice<Sliced> handler(500);
    TaskDirector& director = TaskDirector::GetInstance();
    director.AddHandler(handler);
    EXPECT_TRUE(director.ConsumeTasks());
    EXPECT_THAT(order, testing::ElementsAre(0));
    EXPECT_FALSE(last.Wait(1));
    EXPECT_FALSE(director.ConsumeTasks());
    EXPECT_THAT(order, testing::ElementsAre(0, 1, 2));
    EXPECT_TRUE(last.Wait());
    // The handler is a local object, so the director has to let go of it before the scope ends.
    director.RemoveHandler(handler);
}

TEST(ThreadLocalAllocator, AlignsBlocksAndRecyclesPages)
{
    std::set<void*> addresses;
    for (int i = 0; i < 200'000; ++i)
    {
        void* block = ThreadLocalAllocator::Alloc(400);
        addresses.insert(block);
        ThreadLocalAllocator::Free(block);
    }
    // Without reuse, the 200,000 allocations would show far more distinct addresses than this.
    EXPECT_LT(addresses.size(), 20'000u);

    for (const size_t size : {1, 992, 993, 5000})
    {
        void* block = ThreadLocalAllocator::Alloc(size);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % alignof(std::max_align_t), 0u);
        std::memset(block, 1, size);
        // The block is given back on a different thread from the one that allocated it, which the
        // allocator has to support.
        OnAnotherThread([=] { ThreadLocalAllocator::Free(block); });
    }
}

}  // namespace

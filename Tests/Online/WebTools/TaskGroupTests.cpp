#include "cvwebtools/TaskGroup.h"
#include "cvwebtools/Thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <vector>

using cvwebtools::Result;
using cvwebtools::TaskGroup;
using cvwebtools::TaskGroupSettings;

namespace
{

/// Records the order in which tasks ran; a task can be held until the test lets it go.
struct Journal
{
    std::mutex mutex;
    std::vector<int> order;
    std::atomic<bool> hold{false};
    std::atomic<int> running{0};
};

size_t CountRun(Journal& journal)
{
    std::lock_guard lock(journal.mutex);
    return journal.order.size();
}

struct Entry
{
    Journal* journal;
    int tag;
};

void Record(void* entry, void*)
{
    auto* e = static_cast<Entry*>(entry);
    ++e->journal->running;
    while (e->journal->hold)
        cvwebtools::Thread::Sleep(1);
    std::lock_guard lock(e->journal->mutex);
    e->journal->order.push_back(e->tag);
    --e->journal->running;
}

Result Configure(TaskGroup& group, const TaskGroupSettings& settings)
{
    cvwebtools::ScopedLock lock(group.GetMutex());
    return group.Configure(settings);
}

/// Updates until every queued task has run.
void Drain(TaskGroup& group, Journal& journal, size_t count)
{
    for (int pass = 0; pass < 5000; ++pass)
    {
        group.Update(1);
        if (CountRun(journal) >= count)
            return;
        cvwebtools::Thread::Sleep(1);
    }
    ADD_FAILURE() << "the tasks did not run";
}

}  // namespace

TEST(WebToolsTaskGroup, RunsHigherPrioritiesFirstAndEqualOnesInArrivalOrder)
{
    TaskGroup group;
    ASSERT_EQ(Configure(group, {0, 1, 2, 1000, 1000}), Result::Ok);
    Journal journal;
    Entry first{&journal, 1}, second{&journal, 2}, third{&journal, 3};
    uint32_t ids[3] = {};
    EXPECT_EQ(group.AddTask(&ids[0], &Record, &first, nullptr, 5), Result::Ok);
    EXPECT_EQ(group.AddTask(&ids[1], &Record, &second, nullptr, 9), Result::Ok);
    EXPECT_EQ(group.AddTask(&ids[2], &Record, &third, nullptr, 5), Result::Ok);
    EXPECT_EQ(group.AddTask(nullptr, &Record, &first, nullptr, 5), Result::InvalidArgument);
    Drain(group, journal, 3);
    EXPECT_EQ(journal.order, (std::vector<int>{2, 1, 3}));
}

TEST(WebToolsTaskGroup, KeepsATaskQueuedWhileTheOnlyWorkerIsBusy)
{
    TaskGroup group;
    ASSERT_EQ(Configure(group, {0, 1, 2, 1000, 1000}), Result::Ok);
    Journal journal;
    journal.hold = true;
    Entry first{&journal, 1}, second{&journal, 2};
    uint32_t firstId = 0;
    uint32_t secondId = 0;
    group.AddTask(&firstId, &Record, &first, nullptr, 0);
    group.AddTask(&secondId, &Record, &second, nullptr, 0);
    for (int pass = 0; pass < 1000 && journal.running == 0; ++pass)
    {
        group.Update(1);
        cvwebtools::Thread::Sleep(1);
    }
    ASSERT_EQ(journal.running.load(), 1);
    group.Update(1);
    EXPECT_EQ(group.GetWorkerCount(), 1u);
    EXPECT_EQ(group.GetQueuedCount(), 1u);
    EXPECT_EQ(group.RemoveTask(firstId), Result::NotFound) << "it has started";

    journal.hold = false;
    Drain(group, journal, 2);
    EXPECT_EQ(journal.order, (std::vector<int>{1, 2}));
}

TEST(WebToolsTaskGroup, RemovesAQueuedTaskBeforeItRuns)
{
    TaskGroup group;
    ASSERT_EQ(Configure(group, {0, 1, 2, 1000, 1000}), Result::Ok);
    Journal journal;
    Entry entry{&journal, 1};
    uint32_t id = 0;
    group.AddTask(&id, &Record, &entry, nullptr, 0);
    EXPECT_EQ(group.RemoveTask(id), Result::Ok);
    EXPECT_EQ(group.RemoveTask(id), Result::NotFound);
    group.Update(1);
    group.Update(1);
    EXPECT_EQ(CountRun(journal), 0u);
}

// With a trim interval of 0 the first idle update only starts the idle clock and the second retires every waiting
// worker; with 1000 ms one worker goes each time the clock passes 1000 ms.
TEST(WebToolsTaskGroup, RetiresIdleWorkersByTheTrimInterval)
{
    for (const uint32_t interval : {0u, 1000u})
    {
        SCOPED_TRACE(interval);
        TaskGroup group;
        ASSERT_EQ(Configure(group, {0, 3, 2, interval, 1000}), Result::Ok);
        Journal journal;
        journal.hold = true;
        Entry entries[3] = {{&journal, 1}, {&journal, 2}, {&journal, 3}};
        for (Entry& entry : entries)
        {
            uint32_t id = 0;
            group.AddTask(&id, &Record, &entry, nullptr, 0);
        }
        group.Update(0);
        ASSERT_EQ(group.GetWorkerCount(), 3u);
        journal.hold = false;
        while (journal.running > 0 || CountRun(journal) < 3)
            cvwebtools::Thread::Sleep(1);
        cvwebtools::Thread::Sleep(5);  // each worker is back to waiting

        group.Update(600);
        EXPECT_EQ(group.GetWorkerCount(), 3u);
        group.Update(interval == 0 ? 1 : 600);
        EXPECT_EQ(group.GetWorkerCount(), interval == 0 ? 0u : 2u);
        if (interval != 0)
        {
            group.Update(600);
            EXPECT_EQ(group.GetWorkerCount(), 2u) << "the idle clock starts again from 0";
            group.Update(600);
            EXPECT_EQ(group.GetWorkerCount(), 1u);
        }
    }
}

TEST(WebToolsTaskGroup, RefusesAConfigurationWithoutWorkersAndTasksWhenUnconfigured)
{
    TaskGroup group;
    ASSERT_EQ(Configure(group, {1, 2, 2, 1000, 1000}), Result::Ok);
    EXPECT_EQ(group.GetWorkerCount(), 1u);
    EXPECT_EQ(Configure(group, {0, 0, 2, 1000, 1000}), Result::BadConfiguration);
    EXPECT_EQ(group.GetWorkerCount(), 1u);
    EXPECT_TRUE(group.IsConfigured());

    group.Clear();
    EXPECT_FALSE(group.IsConfigured());
    EXPECT_EQ(group.GetWorkerCount(), 0u);
    uint32_t id = 0;
    EXPECT_EQ(group.AddTask(&id, &Record, nullptr, nullptr, 0), Result::Unavailable);
    EXPECT_EQ(group.Update(1), Result::Unavailable);
}

/*
 * Checks in which order the worker queues run their entries, and how they cancel and complete
 * them. Each entry carries an integer tag, and the callbacks of requests and operations alike
 * append tag and result to one global list, which the tests then compare with what they expect.
 * Most tests queue entries and then drive the thread manager from the test thread. The list and
 * the manager outlive a single test, so the fixture empties the one before each test and shuts the
 * other down afterwards.
 */
#include "nimbar/core/AsyncRequestImpl.h"
#include "nimbar/core/NimbarRequest.h"
#include "nimbar/core/ResultCodes.h"
#include "nimbar/core/ThreadManager.h"

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

namespace
{

using nimbar::AsyncRequestImpl;
using nimbar::NimbarRequest;
using nimbar::ThreadManager;

/// Codes that no service routes, so that an entry runs on a worker and completes with -100000.
constexpr int32_t kUnroutedStorageCode = 1017;
constexpr int32_t kUnroutedFeedsCode = 1500;

// Completions can arrive on another thread than the test's, so adding and counting take the mutex.
// Tests read the list directly only at points where they expect no more to come.
struct Completions
{
    std::mutex mutex;
    std::vector<std::pair<int32_t, int32_t>> seen;  ///< (tag, result) in completion order

    void Add(int32_t tag, int32_t result)
    {
        std::lock_guard lock(mutex);
        seen.emplace_back(tag, result);
    }

    size_t Count()
    {
        std::lock_guard lock(mutex);
        return seen.size();
    }
};

Completions g_completions;

void RecordRequest(NimbarRequest& request)
{
    g_completions.Add(request["tag"].asInt(), request.GetResponseCode());
}

void RecordOperation(int32_t, const std::string&, int32_t result, void* user)
{
    // The tag is stored in the pointer value itself, as QueuedOperation cast it, so it must never
    // be dereferenced or freed.
    g_completions.Add(static_cast<int32_t>(reinterpret_cast<intptr_t>(user)), result);
}

std::unique_ptr<NimbarRequest> QueuedRequest(int32_t code, int32_t tag, int32_t priority)
{
    auto request = std::make_unique<NimbarRequest>();
    request->SetOpCode(code);
    (*request)["tag"] = tag;
    request->SetPriority(priority);
    request->SetCallback(&RecordRequest, nullptr);
    return request;
}

std::unique_ptr<AsyncRequestImpl> QueuedOperation(int32_t code, int32_t tag)
{
    return std::make_unique<AsyncRequestImpl>(code, &RecordOperation, reinterpret_cast<void*>(intptr_t{tag}));
}

/// Passes of the background loop until `count` completions arrived.
void UpdateUntil(size_t count)
{
    // When the time runs out the function just returns, and the caller's own expectations report
    // what is missing.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (g_completions.Count() < count && std::chrono::steady_clock::now() < deadline)
    {
        ThreadManager::GetInstance()->Update();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

class WorkerQueues : public testing::Test
{
protected:
    void SetUp() override
    {
        std::lock_guard lock(g_completions.mutex);
        g_completions.seen.clear();
    }

    void TearDown() override
    {
        // The shutdown test has already made this call once by itself, so a second one has to do
        // no harm.
        ThreadManager::GetInstance()->Shutdown();
        ThreadManager::StopAll();
    }
};

TEST_F(WorkerQueues, RunTheGreaterPriorityFirstAndEqualOnesInOrder)
{
    ThreadManager& threads = *ThreadManager::GetInstance();
    // All four entries are queued before the first Update. Tag 2 overtakes with priority 90, tags
    // 1 and 3 share 50 and keep their order, and the operation comes last: 2, 1, 3, 4.
    threads.AddRequest(QueuedRequest(kUnroutedStorageCode, 1, 50));
    threads.AddRequest(QueuedRequest(kUnroutedStorageCode, 2, 90));
    threads.AddRequest(QueuedRequest(kUnroutedStorageCode, 3, 50));
    threads.AddAsyncOperation(QueuedOperation(kUnroutedStorageCode, 4));
    UpdateUntil(4);
    const std::vector<std::pair<int32_t, int32_t>> expected = {
        {2, nimbar::result::kUnknownOperation},
        {1, nimbar::result::kUnknownOperation},
        {3, nimbar::result::kUnknownOperation},
        {4, nimbar::result::kUnknownOperation},
    };
    EXPECT_EQ(g_completions.seen, expected);
}

TEST_F(WorkerQueues, CompleteAnEntryCancelledWhilePendingWithoutRunningIt)
{
    ThreadManager& threads = *ThreadManager::GetInstance();
    auto cancelled = QueuedRequest(kUnroutedStorageCode, 1, 50);
    // Copied before the original is moved into the queue; the copy shares its state, so cancelling
    // through it reaches the queued entry.
    NimbarRequest owner(*cancelled);
    threads.AddRequest(std::move(cancelled));
    owner.Cancel();
    threads.AddRequest(QueuedRequest(kUnroutedStorageCode, 2, 50));
    UpdateUntil(2);
    // The cancelled entry completes once the queue's lock is released, so the other may finish first.
    std::map<int32_t, int32_t> results(g_completions.seen.begin(), g_completions.seen.end());
    ASSERT_EQ(g_completions.seen.size(), 2u);
    EXPECT_EQ(results[1], nimbar::result::kCancelled);
    EXPECT_EQ(results[2], nimbar::result::kUnknownOperation);
}

TEST_F(WorkerQueues, CancelOnlyThePendingEntriesOfOneService)
{
    ThreadManager& threads = *ThreadManager::GetInstance();
    threads.AddAsyncOperation(QueuedOperation(kUnroutedFeedsCode, 1));
    threads.AddAsyncOperation(QueuedOperation(nimbar::kOpUserProfileMerge, 2));
    // Asked twice because the question itself must not use up the pending entry.
    EXPECT_TRUE(threads.HasPendingUserProfileOperations());
    EXPECT_TRUE(threads.HasPendingUserProfileOperations());
    // The code need not match an entry exactly: 1999 cancels the one queued as 1500 and leaves the
    // profile merge pending.
    threads.CancelRequests(1999);
    // This test never calls Update, so the completion must have been delivered by the time
    // CancelRequests returns.
    ASSERT_EQ(g_completions.Count(), 1u);
    EXPECT_EQ(g_completions.seen[0], std::make_pair(1, nimbar::result::kCancelled));
    threads.CancelUserProfileOperations();
    EXPECT_FALSE(threads.HasPendingUserProfileOperations());
    EXPECT_EQ(g_completions.Count(), 2u);
}

// Lets only the first cancelled completion, the one that finds 0 here, queue another call;
// otherwise each of them would add one.
std::atomic<int> g_requeued = 0;

/// A completion that queues another call, as a login retried after 606 does.
void RequeueOnCancel(int32_t, const std::string&, int32_t result, void* user)
{
    RecordOperation(0, {}, result, user);
    if (result == nimbar::result::kCancelled && g_requeued.fetch_add(1) == 0)
        ThreadManager::GetInstance()->AddAsyncOperation(QueuedOperation(kUnroutedFeedsCode, 99));
}

TEST_F(WorkerQueues, CompleteEveryEntryExactlyOnceAtShutdownWhileCompletionsQueueMore)
{
    g_requeued = 0;
    ThreadManager& threads = *ThreadManager::GetInstance();
    for (int32_t tag = 1; tag <= 5; ++tag)
    {
        // Operations take tags 1 to 5 and requests 11 to 15, so a tag that turns up twice means an
        // entry completed twice.
        threads.AddAsyncOperation(std::make_unique<AsyncRequestImpl>(kUnroutedFeedsCode, &RequeueOnCancel,
                                                                     reinterpret_cast<void*>(intptr_t{tag})));
        threads.AddRequest(QueuedRequest(kUnroutedStorageCode, 10 + tag, 50));
    }
    // A single pass may set some entries going, so the shutdown can meet running ones as well as
    // pending ones.
    threads.Update();
    threads.Shutdown();

    std::map<int32_t, int> calls;
    for (const auto& [tag, result] : g_completions.seen)
        ++calls[tag];
    // Five operations, five requests and the one call with tag 99 make 11. That call is queued
    // during the shutdown and must be completed by it too.
    EXPECT_EQ(calls.size(), 11u);
    for (const auto& [tag, count] : calls)
        EXPECT_EQ(count, 1) << tag;
    EXPECT_EQ(threads.ActiveCount(), 0);
}

}  // namespace

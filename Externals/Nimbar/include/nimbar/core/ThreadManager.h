#pragma once

#include "nimbar/core/OpCodes.h"

#include <array>
#include <atomic>
#include <cstdarg>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace nimbar
{

struct AsyncRequestImpl;
class NimbarRequest;

/// One pending or running entry of a worker queue: a queued parameter-form call (kind 0) or a request object (kind 1).
/// It owns what it carries until a dispatcher or `Cancel` has completed it.
class ThreadManagerRequest
{
public:
    enum class Kind : int32_t
    {
        Operation = 0,
        Request = 1,
    };

    explicit ThreadManagerRequest(std::unique_ptr<AsyncRequestImpl> operation);
    explicit ThreadManagerRequest(std::unique_ptr<NimbarRequest> request);
    ~ThreadManagerRequest();
    ThreadManagerRequest(const ThreadManagerRequest&) = delete;
    ThreadManagerRequest& operator=(const ThreadManagerRequest&) = delete;

    Kind GetType() const { return m_kind; }
    AsyncRequestImpl* GetAsyncOperation() const { return m_operation.get(); }
    NimbarRequest* GetRequest() const { return m_request.get(); }
    int32_t GetOpCode() const;
    int32_t GetPriority() const;  ///< the request's; 50 for a queued call
    bool IsCancelled() const;     ///< a request whose owner set its cancel flag

    /// Completes the entry with 606 without running it, and gives up what it carried. Call it with no lock held.
    void Cancel();
    /// Runs the facade's dispatcher for the entry, which completes it; the entry then carries nothing.
    void Run();

    /// Of two entries, the one with the greater priority goes first.
    static bool RunsBefore(const ThreadManagerRequest& a, const ThreadManagerRequest& b);

private:
    Kind m_kind;
    std::unique_ptr<AsyncRequestImpl> m_operation;
    std::unique_ptr<NimbarRequest> m_request;
};

/// One service's worker queue: a priority-ordered list of pending entries and up to `maxThreads` threads, each running
/// one entry. Entries that must complete without running are handed back to the caller, which completes them
/// (`CompleteAll`) once it holds no lock, so that no callback ever runs under a queue's lock.
class ThreadManagerService
{
public:
    using Entries = std::vector<std::unique_ptr<ThreadManagerRequest>>;

    explicit ThreadManagerService(int32_t maxThreads);
    /// Joins the running threads and completes what is still pending with 606.
    virtual ~ThreadManagerService();
    ThreadManagerService(const ThreadManagerService&) = delete;
    ThreadManagerService& operator=(const ThreadManagerService&) = delete;

    void AddAsyncOperation(std::unique_ptr<AsyncRequestImpl> operation);
    void AddRequest(std::unique_ptr<NimbarRequest> request);
    bool CanStart();
    /// Starts one entry on a thread of its own when a thread slot is free; cancelled entries met on the way are
    /// handed back.
    void StartNext(Entries& cancelled);
    /// Joins the threads whose entries have returned and frees their slots.
    void Reap();
    int32_t ActiveCount();
    int32_t PendingCount();
    /// Hands back every pending entry and empties the list.
    void CancelAll(Entries& cancelled);
    /// Hands back every pending entry of that code; the others keep their order.
    void RemoveByOpCode(int32_t code, Entries& cancelled);
    /// Whether a running or pending entry has that code.
    bool HasOpCode(int32_t code);

    /// Completes each entry with 606. Call it with no lock held.
    static void CompleteAll(Entries& cancelled);

private:
    struct Slot
    {
        std::thread thread;
        std::unique_ptr<ThreadManagerRequest> entry;  ///< carries nothing once the thread took it over
        int32_t opCode = 0;                           ///< the entry's
        std::shared_ptr<std::atomic<bool>> finished;  ///< set by the thread when the entry has returned
    };

    std::mutex m_lock;  ///< guards every field
    int32_t m_maxThreads = 1;
    int32_t m_activeThreads = 0;
    Entries m_pending;
    std::vector<Slot> m_slots;
};

/// The process-wide set of worker queues, one per service slot. The facade's background loop reaps and fills them
/// once a pass; queueing is safe on any thread.
class ThreadManager
{
public:
    static ThreadManager* GetInstance();

    virtual ~ThreadManager();
    ThreadManager(const ThreadManager&) = delete;
    ThreadManager& operator=(const ThreadManager&) = delete;

    int32_t AddAsyncOperation(std::unique_ptr<AsyncRequestImpl> operation);
    int32_t AddRequest(std::unique_ptr<NimbarRequest> request);
    /// Reaps each queue and starts its next entry, in slot order.
    void Update();
    /// Completes with 606 every pending entry of the queue that serves `code` (any code of its range).
    void CancelRequests(int32_t code);
    bool HasPendingUserProfileOperations();
    void CancelUserProfileOperations();
    /// Cancels until no thread runs any more, then completes every entry still pending with 606, so that every
    /// queued call completes exactly once.
    void Shutdown();
    /// Threads that run entries, over all queues.
    int32_t ActiveCount();
    /// Drops one user; the last one deletes the manager.
    static void StopAll();

private:
    ThreadManager();
    ThreadManagerService& QueueOf(int32_t code);

    int32_t m_users = 1;
    std::mutex m_lock;          ///< guards the user count
    std::mutex m_shutdownLock;  ///< keeps two shutdowns apart
    std::array<std::unique_ptr<ThreadManagerService>, kServiceSlotCount> m_queues;
};

/// The client's log: a line "[NIMBAR_<level>] message" on the standard output when `level` is not above the
/// configured level. Levels: 0 unnamed, 1 FATAL, 2 MAJOR, 3 MINOR, 4 INFO, 5 and above VERBOSE.
[[gnu::format(printf, 2, 3)]] void Log(int level, const char* format, ...);
void SetLogLevel(int level);
int GetLogLevel();

}  // namespace nimbar

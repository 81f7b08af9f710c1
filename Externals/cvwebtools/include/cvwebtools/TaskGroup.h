#pragma once

#include "cvwebtools/Mutex.h"
#include "cvwebtools/Result.h"

#include <cstdint>
#include <list>
#include <memory>

namespace cvwebtools
{

class WorkerThread;

/// A task: a function of two untyped arguments, run once on a worker thread.
using TaskFunction = void (*)(void* first, void* second);

/// How many workers a group keeps and when it retires them.
struct TaskGroupSettings
{
    uint32_t minWorkers = 0;         ///< kept, and started by `Configure`
    uint32_t maxWorkers = 3;         ///< compared unsigned, so 0xFFFFFFFF is unlimited
    int workerPriority = 2;          ///< `ThreadPriority` of new workers
    uint32_t trimIntervalMs = 1000;  ///< idle time of the group after which waiting workers are retired
    uint32_t staleWorkerMs = 1000;   ///< time after which a worker that is not running is discarded
};

/// A pool of worker threads with a priority queue of tasks. Workers are started on demand by `Update` and retired
/// when the queue stays empty. A group with both worker counts 0 is not configured and refuses tasks.
class TaskGroup
{
public:
    static constexpr uint32_t kUnlimitedWorkers = 0xFFFFFFFF;

    /// Holds {0, 3, 2, 1000, 1000} until it is configured.
    TaskGroup();
    /// `Clear`s.
    virtual ~TaskGroup();
    TaskGroup(const TaskGroup&) = delete;
    TaskGroup& operator=(const TaskGroup&) = delete;

    /// Queues the task before the first one of lower priority, so higher priorities run first and equal ones in
    /// arrival order; `id` receives its number. Unavailable when not configured, InvalidArgument for a null `id`.
    Result AddTask(uint32_t* id, TaskFunction function, void* first, void* second, int priority);
    /// Ok when a queued task was taken out; NotFound when it has started or never existed.
    Result RemoveTask(uint32_t id);
    /// Hands queued tasks to waiting or new workers and retires idle ones; `elapsedMs` is the time since the last call.
    Result Update(uint64_t elapsedMs);
    /// Rebuilds the workers with new settings. The caller holds `GetMutex()`.
    Result Configure(const TaskGroupSettings& settings);
    /// Stops, joins and destroys every worker and drops every queued task; the group is unconfigured afterwards.
    void Clear();

    /// Guards the whole group; taken by the operations above except `Configure`.
    Mutex& GetMutex() { return m_mutex; }
    /// Forgets the queue and the task numbers, for a group that was just configured. The caller holds `GetMutex()`.
    void ResetQueue();

    /// With `GetMutex()` held by the caller: whether the task is still queued, and whether any worker is running.
    bool IsQueuedLocked(uint32_t id) const;
    bool HasLiveWorkerLocked() const;

    bool IsConfigured() const;
    size_t GetWorkerCount();
    size_t GetQueuedCount();

private:
    struct Task
    {
        TaskFunction function = nullptr;
        void* first = nullptr;
        void* second = nullptr;
        uint32_t id = 0;
        int priority = 0;
    };

    Result Dispatch(const Task& task);
    Result StartWorker();
    void Trim(uint64_t elapsedMs, bool queueEmpty);
    void RemoveAllWorkers();
    bool IsConfiguredLocked() const { return m_settings.minWorkers != 0 || m_settings.maxWorkers != 0; }

    std::list<Task> m_queue;  ///< highest priority first
    std::list<std::unique_ptr<WorkerThread>> m_workers;
    TaskGroupSettings m_settings;
    uint64_t m_idleMs = 0;  ///< while the queue is empty and more than `minWorkers` workers exist
    mutable Mutex m_mutex;
    uint32_t m_lastTaskId = 0;
};

}  // namespace cvwebtools

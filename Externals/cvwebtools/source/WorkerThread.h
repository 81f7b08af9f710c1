#pragma once

#include "cvwebtools/Mutex.h"
#include "cvwebtools/Result.h"
#include "cvwebtools/TaskGroup.h"
#include "cvwebtools/Thread.h"

#include <atomic>
#include <cstdint>
#include <string>

namespace cvwebtools
{

/// One thread of a task group. Its loop holds the worker's mutex except while it waits, so handing it a task or
/// stopping it waits until a running task has returned.
class WorkerThread
{
public:
    enum State : int
    {
        NotRunning = 0,
        Waiting = 1,
        Busy = 2,
        Stopping = 3,
    };

    explicit WorkerThread(const std::string& name);
    /// Stops the worker first.
    ~WorkerThread();
    WorkerThread(const WorkerThread&) = delete;
    WorkerThread& operator=(const WorkerThread&) = delete;

    /// Starts the thread and returns once its loop waits for a task. Unavailable when the thread could not be made.
    Result Start(int priorityClass);
    /// Hands a task to a waiting worker. InvalidState unless it waits; Failed when it could not be woken.
    Result Assign(TaskFunction function, void* first, void* second);
    /// Lets a running task end, stops the loop and joins the thread.
    void Stop();

    int GetState() const { return m_state.load(std::memory_order_acquire); }
    uint64_t m_staleMs = 0;  ///< time spent not running, counted by the group's trim

private:
    static void Loop(void* worker, void*);

    TaskFunction m_function = nullptr;
    void* m_first = nullptr;
    void* m_second = nullptr;
    Thread m_thread;
    std::atomic<int> m_state{NotRunning};
    Mutex m_mutex;
    Condition m_condition{m_mutex};
};

}  // namespace cvwebtools

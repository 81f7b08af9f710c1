#pragma once

#include "dravo/task/TaskCondition.h"
#include "dravo/task/TaskHandler.h"
#include "dravo/thread/Thread.h"

#include <atomic>

namespace dravo
{

struct TaskThreadData
{
    int processBufferSize = 0;  ///< bytes of the engine's per-thread scratch heap
    int affinity = -1;          ///< a wish only: the system places the threads
};

/// A worker that sleeps until its queue has tasks.
class TaskThreadBase : public Thread
{
public:
    /// The engine owns the process buffers; it says here how a worker sizes its own.
    static void SetProcessBufferHook(void (*setUp)(int bytes));

    explicit TaskThreadBase(const TaskThreadData& data) : Thread("task"), m_data(data) {}

    bool IsRunning() const { return m_running; }
    /// Asks the worker to end; does not wait.
    void Stop();

protected:
    void Work(TaskHandlerBase& handler);

    TaskCondition m_condition;

private:
    TaskThreadData m_data;
    std::atomic<bool> m_running = true;
};

template <class Type>
class TaskThread final : public TaskThreadBase
{
public:
    using TaskThreadBase::TaskThreadBase;

    ~TaskThread() override
    {
        Stop();
        Join();
    }

    void Run() override
    {
        TaskHandler<Type> handler(&m_condition);
        Work(handler);
    }
};

}  // namespace dravo

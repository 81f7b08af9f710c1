#pragma once

#include "dravo/task/ThreadLocalAllocator.h"
#include "dravo/thread/Runnable.h"

#include <condition_variable>
#include <memory>
#include <mutex>
#include <type_traits>
#include <utility>

namespace dravo
{

namespace task_detail
{

template <class Callable>
class TRunnable final : public Runnable, public ThreadLocalAllocated
{
public:
    explicit TRunnable(Callable callable) : m_callable(std::move(callable)) {}
    void Run() override { m_callable(); }

private:
    Callable m_callable;
};

}  // namespace task_detail

/// A piece of work for a `TaskManager`'s queue. See `PushTask` and `RunTaskAndWait` for the usual ways to make one.
class Task : public ThreadLocalAllocated
{
public:
    /// With `autoDelete` the consumer deletes the task after running it, and nobody may wait for it.
    explicit Task(bool autoDelete) : m_autoDelete(autoDelete) {}

    template <class Callable>
    Task(bool autoDelete, Callable&& callable)
        : m_autoDelete(autoDelete),
          m_runnable(new task_detail::TRunnable<std::decay_t<Callable>>(std::forward<Callable>(callable)))
    {
    }

    virtual ~Task() = default;

    /// Runs the body and releases the waiters.
    void Run();
    /// False on time-out; 0 ms is no limit.
    bool Wait(unsigned ms = 0);
    bool IsDone();
    bool IsAutoDelete() const { return m_autoDelete; }

protected:
    virtual void Execute();

private:
    std::mutex m_mutex;
    std::condition_variable m_completed;
    bool m_done = false;
    const bool m_autoDelete = false;
    std::unique_ptr<Runnable> m_runnable;
};

}  // namespace dravo

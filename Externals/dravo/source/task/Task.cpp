#include "dravo/task/Task.h"

#include <chrono>

namespace dravo
{

void Task::Run()
{
    Execute();
    if (m_autoDelete)
        return;

    // A waiter may destroy the task as soon as it can take the mutex, so the notification goes out under it.
    const std::scoped_lock lock(m_mutex);
    m_done = true;
    m_completed.notify_all();
}

bool Task::Wait(unsigned ms)
{
    std::unique_lock lock(m_mutex);
    const auto isDone = [this] { return m_done; };
    if (ms != 0)
        return m_completed.wait_for(lock, std::chrono::milliseconds(ms), isDone);
    m_completed.wait(lock, isDone);
    return true;
}

bool Task::IsDone()
{
    const std::scoped_lock lock(m_mutex);
    return m_done;
}

void Task::Execute()
{
    if (m_runnable)
        m_runnable->Run();
}

}  // namespace dravo

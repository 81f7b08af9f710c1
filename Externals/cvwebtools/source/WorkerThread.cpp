/*
 * Runs handed-over tasks one at a time on a thread that waits on a condition between them. `Start`
 * must succeed before `Assign`, which stores the function and its two arguments under the mutex,
 * marks the worker busy and signals; the loop then runs the task and goes back to waiting. `Stop`
 * ends the loop and leaves the state from which `Start` is accepted again.
 */
#include "WorkerThread.h"

namespace cvwebtools
{
namespace
{

/// How long a new worker may take to reach its first wait before it counts as failed.
constexpr int kStartWaitMs = 5000;

}  // namespace

WorkerThread::WorkerThread(const std::string& name) : m_thread(&WorkerThread::Loop, this, nullptr, name.c_str()) {}

WorkerThread::~WorkerThread()
{
    Stop();
}

void WorkerThread::Loop(void* argument, void*)
{
    auto* self = static_cast<WorkerThread*>(argument);
    ScopedLock lock(self->m_mutex);
    while (self->GetState() != Stopping)
    {
        self->m_state.store(Waiting, std::memory_order_release);
        self->m_condition.Wait(0);
        // A wake without a task, such as the one from `Stop`, runs nothing and goes on to the
        // state check.
        if (self->m_function)
        {
            self->m_function(self->m_first, self->m_second);
            self->m_function = nullptr;
            self->m_first = nullptr;
            self->m_second = nullptr;
        }
    }
}

Result WorkerThread::Start(int priorityClass)
{
    if (GetState() != NotRunning)
        return Result::InvalidState;
    m_staleMs = 0;
    m_thread.Start(priorityClass);
    if (m_thread.GetState() == Thread::Failed)
        return Result::Unavailable;
    // The loop takes the mutex and waits; until it does, a task handed to it would find it not waiting.
    for (int waited = 0; GetState() == NotRunning && waited < kStartWaitMs; ++waited)
        Thread::Sleep(waited == 0 ? 0 : 1);
    return GetState() == Waiting ? Result::Ok : Result::Unavailable;
}

Result WorkerThread::Assign(TaskFunction function, void* first, void* second)
{
    ScopedLock lock(m_mutex);
    if (GetState() != Waiting)
        return Result::InvalidState;
    if (!function)
        return Result::Ok;
    m_function = function;
    m_first = first;
    m_second = second;
    m_state.store(Busy, std::memory_order_release);
    if (!m_condition.Signal())
    {
        // Undoes the hand-over; otherwise the worker would stay busy and refuse later tasks.
        m_function = nullptr;
        m_state.store(Waiting, std::memory_order_release);
        return Result::Failed;
    }
    return Result::Ok;
}

void WorkerThread::Stop()
{
    {
        ScopedLock lock(m_mutex);
        // The loop holds the mutex while a task runs, so a function still set here has not begun;
        // clearing it drops that task.
        m_function = nullptr;
        m_staleMs = 0;
        const int previous = m_state.exchange(Stopping, std::memory_order_acq_rel);
        if (previous == Waiting || previous == Busy)
            m_condition.Signal();
    }
    m_thread.Join();
    m_state.store(NotRunning, std::memory_order_release);
}

}  // namespace cvwebtools

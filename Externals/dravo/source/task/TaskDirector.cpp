#include "dravo/task/TaskDirector.h"

#include "dravo/thread/ScopedLock.h"

#include <chrono>

namespace dravo
{

TaskDirector& TaskDirector::GetInstance()
{
    static TaskDirector* const instance = new TaskDirector;
    return *instance;
}

bool TaskDirector::ReapThreads()
{
    std::erase_if(m_retired, [](const auto& worker) { return worker->GetState() == Thread::State::Idle; });
    return m_retired.empty();
}

bool TaskDirector::StopAndReapThreads(ThreadList& list, unsigned limitMs)
{
    using Clock = std::chrono::steady_clock;
    StopThreads(list);
    const Clock::time_point end = Clock::now() + std::chrono::milliseconds(limitMs);
    while (!ReapThreads())
    {
        if (Clock::now() >= end)
            return false;
        Thread::Sleep(1);
    }
    return true;
}

void TaskDirector::AddHandler(TaskHandlerBase& handler, std::thread::id thread)
{
    const ScopedLock lock(m_handlersLock);
    m_handlers[thread].push_back(&handler);
}

void TaskDirector::RemoveHandler(TaskHandlerBase& handler, std::thread::id thread)
{
    const ScopedLock lock(m_handlersLock);
    std::erase(m_handlers[thread], &handler);
}

bool TaskDirector::ConsumeTasks()
{
    bool more = false;
    for (size_t i = 0; TaskHandlerBase* handler = GetCallerHandler(i); ++i)
        more |= handler->Consume();
    return more;
}

void TaskDirector::Retire(ThreadList& list, size_t keep)
{
    for (; list.size() > keep; list.pop_back())
    {
        list.back()->Stop();
        m_retired.push_back(std::move(list.back()));
    }
}

TaskHandlerBase* TaskDirector::GetCallerHandler(size_t index)
{
    const ScopedLock lock(m_handlersLock);
    const auto found = m_handlers.find(std::this_thread::get_id());
    return found != m_handlers.end() && index < found->second.size() ? found->second[index] : nullptr;
}

}  // namespace dravo

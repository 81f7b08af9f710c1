#include "dravo/task/TaskCondition.h"

#include "dravo/core/Clock.h"
#include "dravo/task/TaskManager.h"
#include "dravo/thread/ScopedLock.h"

#include <algorithm>

namespace dravo
{

bool TaskCondition::Signal()
{
    const ScopedLock lock(m_mutex);
    if (!m_waiting)
        return false;
    m_waiting = false;
    m_condition.Signal();
    return true;
}

void TaskCondition::Stop()
{
    m_running = false;
    Signal();
}

void TaskCondition::AddTaskManager(TaskManager& manager)
{
    m_managers.push_back(&manager);
    ++manager.m_awakeConsumers;
}

void TaskCondition::RemoveTaskManager(TaskManager& manager)
{
    manager.m_awakeConsumers -= static_cast<int>(std::erase(m_managers, &manager));
}

void TaskCondition::WaitForTasks()
{
    do
    {
        if (!m_running || HasTasks())
            return;
    } while (m_timeSlice != 0 && GetMicroseconds() - m_lastRunTime < m_timeSlice);

    Sleep();
    if (m_timeSlice != 0)
        m_lastRunTime = GetMicroseconds();
}

bool TaskCondition::HasTasks() const
{
    return std::ranges::any_of(m_managers, [](const TaskManager* manager) { return manager->GetTaskCount() > 0; });
}

void TaskCondition::Sleep()
{
    const ScopedLock lock(m_mutex);
    // Checked again under the mutex: a push or a stop just before it found nobody waiting.
    if (!m_running || HasTasks())
        return;

    CountAwake(-1);
    for (m_waiting = true; m_waiting;)
        m_condition.Wait();
    CountAwake(+1);
}

void TaskCondition::CountAwake(int change)
{
    for (TaskManager* manager : m_managers)
        manager->m_awakeConsumers += change;
}

}  // namespace dravo

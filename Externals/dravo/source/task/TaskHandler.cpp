#include "dravo/task/TaskHandler.h"

#include "dravo/core/Clock.h"
#include "dravo/task/TaskCondition.h"

namespace dravo
{

TaskHandlerBase::TaskHandlerBase(TaskManager& manager, TaskCondition* condition)
    : m_manager(manager), m_condition(condition)
{
    if (!m_condition)
        return;
    m_manager.AddCondition(*m_condition);
    m_condition->AddTaskManager(m_manager);
}

TaskHandlerBase::~TaskHandlerBase()
{
    if (!m_condition)
        return;
    m_manager.RemoveCondition(*m_condition);
    m_condition->RemoveTaskManager(m_manager);
}

bool TaskHandlerBase::ConsumeAll()
{
    while (m_manager.RunNext())
    {
    }
    return false;
}

bool TaskHandlerBase::ConsumeFor(uint64_t microseconds)
{
    const uint64_t start = GetMicroseconds();
    while (m_manager.RunNext())
    {
        if (GetMicroseconds() - start >= microseconds)
            return true;
    }
    return false;
}

}  // namespace dravo

#pragma once

#include "dravo/task/TaskManager.h"

#include <cstdint>

namespace dravo
{

/// Runs the tasks of one queue on the calling thread.
class TaskHandlerBase
{
public:
    virtual ~TaskHandlerBase();
    TaskHandlerBase(const TaskHandlerBase&) = delete;
    TaskHandlerBase& operator=(const TaskHandlerBase&) = delete;

    /// True when work may remain.
    virtual bool Consume() = 0;

    bool IsEquivalent(const TaskHandlerBase& other) const { return &m_manager == &other.m_manager; }
    TaskManager* GetTaskManagerPtr() const { return &m_manager; }

protected:
    /// A condition, if given, listens to the queue for as long as the handler lives.
    TaskHandlerBase(TaskManager& manager, TaskCondition* condition);

    bool ConsumeAll();
    bool ConsumeFor(uint64_t microseconds);

private:
    TaskManager& m_manager;
    TaskCondition* m_condition = nullptr;
};

template <class Type>
class TaskHandlerImpl : public TaskHandlerBase
{
public:
    explicit TaskHandlerImpl(TaskCondition* condition = nullptr)
        : TaskHandlerBase(TaskManager::GetInstance<Type>(), condition)
    {
    }
};

/// Empties the queue.
template <class Type>
class TaskHandler : public TaskHandlerImpl<Type>
{
public:
    using TaskHandlerImpl<Type>::TaskHandlerImpl;

    bool Consume() override { return this->ConsumeAll(); }
};

/// Runs at least one task, and more until its time slice is used up.
template <class Type>
class TaskHandlerConsumeTimeSlice : public TaskHandlerImpl<Type>
{
public:
    explicit TaskHandlerConsumeTimeSlice(uint64_t microseconds, TaskCondition* condition = nullptr)
        : TaskHandlerImpl<Type>(condition), m_timeSlice(microseconds)
    {
    }

    bool Consume() override { return this->ConsumeFor(m_timeSlice); }

private:
    uint64_t m_timeSlice = 0;  ///< µs
};

}  // namespace dravo

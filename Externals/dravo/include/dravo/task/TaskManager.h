#pragma once

#include "dravo/task/Task.h"
#include "dravo/thread/SpinLock.h"

#include <atomic>
#include <memory>
#include <vector>

namespace dravo
{

class TaskCondition;

/// The task type of general background work. Any tag class names a queue of its own.
struct CPU_TASK
{
};

/// The queue of one task type. Any thread may push and pop.
class TaskManager
{
public:
    template <class Type>
    static TaskManager& GetInstance()
    {
        static TaskManager* const instance = new TaskManager;  // workers may outlive static destruction
        return *instance;
    }

    TaskManager();
    ~TaskManager();

    /// With `wake`, at most one sleeping worker is woken.
    void Push(Task* task, bool wake = true);
    /// The oldest task, or null.
    Task* Pop();
    /// Pops a task, runs it and deletes it if it asks for that. False when the queue is empty.
    bool RunNext();

    int GetTaskCount() const;
    /// True while a task is queued, or is being run by `RunNext` on any thread.
    bool HasPendingTasks() const;

    /// Helps the workers until no task is pending. A task of this queue must not call it: it would wait for itself.
    void Finish();

    void AddCondition(TaskCondition& condition);
    void RemoveCondition(TaskCondition& condition);

private:
    friend class TaskCondition;
    struct Queue;

    std::unique_ptr<Queue> m_queue;
    std::atomic<int> m_pending = 0;
    std::atomic<int> m_awakeConsumers = 0;
    SpinLock m_conditionsLock;
    std::vector<TaskCondition*> m_conditions;
};

/// How the tasks of a type are queued.
template <class Type>
struct TaskDefaultBehavior
{
    static void Push(Task* task, bool wake = true) { TaskManager::GetInstance<Type>().Push(task, wake); }
};

/// Queues a callable and forgets it.
template <class Type, class Callable>
void PushTask(Callable&& callable)
{
    TaskDefaultBehavior<Type>::Push(new Task(true, std::forward<Callable>(callable)));
}

/// Queues a callable and blocks until another thread has run it.
template <class Type, class Callable>
void RunTaskAndWait(Callable&& callable)
{
    Task task(false, std::forward<Callable>(callable));
    TaskDefaultBehavior<Type>::Push(&task);
    task.Wait();
}

}  // namespace dravo

#include "dravo/task/TaskManager.h"

#include "dravo/task/TaskCondition.h"
#include "task/StripedQueue.h"

#include <utility>

namespace dravo
{
namespace
{

/// A list whose dummy head keeps a producer and a consumer on different nodes, so each side has its own lock.
class TaskBucket
{
public:
    ~TaskBucket()
    {
        while (m_head)
            delete std::exchange(m_head, m_head->next.load());
    }

    void Put(Task* task)
    {
        Node* node = new Node;
        node->task = task;
        const ScopedLock lock(m_producerLock);
        std::exchange(m_tail, node)->next = node;
    }

    Task* TryTake()
    {
        const ScopedLock lock(m_consumerLock);
        Node* first = m_head->next;
        if (!first)
            return nullptr;
        delete std::exchange(m_head, first);
        return first->task;
    }

private:
    struct Node : ThreadLocalAllocated
    {
        std::atomic<Node*> next = nullptr;
        Task* task = nullptr;
    };

    alignas(kCacheLineSize) TicketLock m_consumerLock;
    Node* m_head = new Node;
    alignas(kCacheLineSize) TicketLock m_producerLock;
    Node* m_tail = m_head;
};

}  // namespace

struct TaskManager::Queue : StripedQueue<Task, TaskBucket>
{
};

TaskManager::TaskManager() : m_queue(std::make_unique<Queue>()) {}

TaskManager::~TaskManager() = default;

void TaskManager::Push(Task* task, bool wake)
{
    ++m_pending;
    m_queue->Push(task);
    if (!wake)
        return;

    const ScopedLock lock(m_conditionsLock);
    for (TaskCondition* condition : m_conditions)
    {
        if (condition->Signal())
            break;
    }
}

Task* TaskManager::Pop()
{
    Task* task = m_queue->Pop();
    if (task)
        --m_pending;
    return task;
}

bool TaskManager::RunNext()
{
    Task* task = m_queue->Pop();
    if (!task)
        return false;

    // Read before running: a task that is waited for may be gone the moment it has run.
    const bool autoDelete = task->IsAutoDelete();
    task->Run();
    if (autoDelete)
        delete task;
    --m_pending;
    return true;
}

int TaskManager::GetTaskCount() const
{
    return m_queue->Count();
}

bool TaskManager::HasPendingTasks() const
{
    return m_pending > 0;
}

void TaskManager::Finish()
{
    while (HasPendingTasks())
    {
        if (!RunNext())
            Thread::Sleep(0);
    }
}

void TaskManager::AddCondition(TaskCondition& condition)
{
    const ScopedLock lock(m_conditionsLock);
    m_conditions.push_back(&condition);
}

void TaskManager::RemoveCondition(TaskCondition& condition)
{
    const ScopedLock lock(m_conditionsLock);
    std::erase(m_conditions, &condition);
}

}  // namespace dravo

#include "cvwebtools/TaskGroup.h"

#include "WorkerThread.h"

namespace cvwebtools
{

TaskGroup::TaskGroup() = default;

TaskGroup::~TaskGroup()
{
    Clear();
}

bool TaskGroup::IsConfigured() const
{
    ScopedLock lock(m_mutex);
    return IsConfiguredLocked();
}

size_t TaskGroup::GetWorkerCount()
{
    ScopedLock lock(m_mutex);
    return m_workers.size();
}

size_t TaskGroup::GetQueuedCount()
{
    ScopedLock lock(m_mutex);
    return m_queue.size();
}

Result TaskGroup::AddTask(uint32_t* id, TaskFunction function, void* first, void* second, int priority)
{
    ScopedLock lock(m_mutex);
    if (!IsConfiguredLocked())
        return Result::Unavailable;
    if (!id)
        return Result::InvalidArgument;
    *id = ++m_lastTaskId;
    const Task task{function, first, second, *id, priority};
    auto lower = m_queue.begin();
    while (lower != m_queue.end() && lower->priority >= priority)
        ++lower;
    m_queue.insert(lower, task);
    return Result::Ok;
}

Result TaskGroup::RemoveTask(uint32_t id)
{
    ScopedLock lock(m_mutex);
    if (!IsConfiguredLocked())
        return Result::Unavailable;
    for (auto task = m_queue.begin(); task != m_queue.end(); ++task)
    {
        if (task->id == id)
        {
            m_queue.erase(task);
            return Result::Ok;
        }
    }
    return Result::NotFound;
}

bool TaskGroup::IsQueuedLocked(uint32_t id) const
{
    for (const Task& task : m_queue)
    {
        if (task.id == id)
            return true;
    }
    return false;
}

bool TaskGroup::HasLiveWorkerLocked() const
{
    for (const auto& worker : m_workers)
    {
        if (worker->GetState() != WorkerThread::NotRunning)
            return true;
    }
    return false;
}

Result TaskGroup::StartWorker()
{
    auto worker = std::make_unique<WorkerThread>("Worker Thread[" + std::to_string(m_workers.size()) + "]");
    if (const Result started = worker->Start(m_settings.workerPriority); started != Result::Ok)
        return started;
    m_workers.push_back(std::move(worker));
    return Result::Ok;
}

Result TaskGroup::Dispatch(const Task& task)
{
    if (!IsConfiguredLocked())
        return Result::InvalidState;
    for (const auto& worker : m_workers)
    {
        if (worker->GetState() == WorkerThread::Waiting)
            return worker->Assign(task.function, task.first, task.second);
    }
    if (m_workers.size() >= m_settings.maxWorkers)
        return Result::Busy;
    if (const Result started = StartWorker(); started != Result::Ok)
        return started;
    m_idleMs = 0;
    return m_workers.back()->Assign(task.function, task.first, task.second);
}

Result TaskGroup::Update(uint64_t elapsedMs)
{
    ScopedLock lock(m_mutex);
    if (!IsConfiguredLocked())
        return Result::Unavailable;
    Trim(elapsedMs, m_queue.empty());
    if (m_queue.empty())
        return Result::Ok;

    size_t waiting = 0;
    for (const auto& worker : m_workers)
        waiting += worker->GetState() == WorkerThread::Waiting ? 1 : 0;
    uint64_t slots = waiting;
    if (m_workers.size() < m_settings.maxWorkers)
        slots = uint64_t{m_settings.maxWorkers} + waiting - m_workers.size();

    std::list<Task> keptAside;
    while (slots > 0 && !m_queue.empty())
    {
        const Task task = m_queue.front();
        m_queue.pop_front();
        if (task.function && Dispatch(task) != Result::Ok)
            keptAside.push_back(task);
        --slots;
    }
    m_queue.splice(m_queue.begin(), keptAside);
    return Result::Ok;
}

void TaskGroup::Trim(uint64_t elapsedMs, bool queueEmpty)
{
    if (m_workers.size() <= m_settings.minWorkers || !queueEmpty)
        return;

    const uint64_t idleBefore = m_idleMs;
    m_idleMs += elapsedMs;
    if (idleBefore != 0 && m_idleMs > m_settings.trimIntervalMs)
    {
        for (auto worker = m_workers.begin(); worker != m_workers.end();)
        {
            if ((*worker)->GetState() != WorkerThread::Waiting)
            {
                ++worker;
                continue;
            }
            worker = m_workers.erase(worker);  // stops and joins it
            m_idleMs = 0;
            if (m_settings.trimIntervalMs != 0)
                break;
        }
    }

    for (auto worker = m_workers.begin(); worker != m_workers.end();)
    {
        if ((*worker)->GetState() != WorkerThread::NotRunning)
        {
            (*worker)->m_staleMs = 0;
            ++worker;
            continue;
        }
        const uint64_t staleBefore = (*worker)->m_staleMs;
        (*worker)->m_staleMs += elapsedMs;
        if (staleBefore != 0 && (*worker)->m_staleMs > m_settings.staleWorkerMs)
            worker = m_workers.erase(worker);
        else
            ++worker;
    }
}

void TaskGroup::RemoveAllWorkers()
{
    m_workers.clear();  // each stops and joins its thread
}

Result TaskGroup::Configure(const TaskGroupSettings& settings)
{
    if (settings.minWorkers == 0 && settings.maxWorkers == 0)
        return Result::BadConfiguration;
    RemoveAllWorkers();
    m_settings = settings;
    for (uint32_t started = 0; started < settings.minWorkers; ++started)
        StartWorker();
    m_idleMs = 0;
    return Result::Ok;
}

void TaskGroup::ResetQueue()
{
    m_queue.clear();
    m_lastTaskId = 0;
}

void TaskGroup::Clear()
{
    ScopedLock lock(m_mutex);
    RemoveAllWorkers();
    m_queue.clear();
    m_idleMs = 0;
    m_settings.minWorkers = 0;
    m_settings.maxWorkers = 0;
}

}  // namespace cvwebtools

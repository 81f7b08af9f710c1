#pragma once

#include "dravo/task/TaskThread.h"
#include "dravo/thread/SpinLock.h"
#include "dravo/thread/ThreadImpl.h"

#include <map>
#include <memory>
#include <thread>
#include <vector>

namespace dravo
{

/// Starts and stops workers, and knows which handlers each thread runs when it asks for work.
/// The thread operations are for the main thread.
class TaskDirector
{
public:
    using ThreadList = std::vector<std::unique_ptr<TaskThreadBase>>;

    static TaskDirector& GetInstance();

    /// The process-wide workers of a task type.
    template <class Type>
    static ThreadList& GetThreadList()
    {
        static ThreadList* const list = new ThreadList;
        return *list;
    }

    /// Brings the list to `count` workers; the surplus is retired.
    template <class Worker>
    void StartThread(ThreadList& list, size_t count, const TaskThreadData& data = {})
    {
        Retire(list, count);
        while (list.size() < count)
        {
            auto worker = std::make_unique<Worker>(data);
            worker->GetImpl().SetAffinity(data.affinity);
            if (!worker->Start())
                return;
            list.push_back(std::move(worker));
        }
    }

    void StopThreads(ThreadList& list) { Retire(list, 0); }
    /// Deletes the retired workers that have finished. True when none remains.
    bool ReapThreads();
    /// Stops the list's workers and reaps them as they finish, waiting at most `limitMs` of real time, whatever the
    /// host's clock says. True when none remains.
    bool StopAndReapThreads(ThreadList& list, unsigned limitMs);

    void AddHandler(TaskHandlerBase& handler, std::thread::id thread = std::this_thread::get_id());
    void RemoveHandler(TaskHandlerBase& handler, std::thread::id thread = std::this_thread::get_id());
    /// Runs each handler of the calling thread once. True when any of them may have more work.
    bool ConsumeTasks();

private:
    void Retire(ThreadList& list, size_t keep);
    TaskHandlerBase* GetCallerHandler(size_t index);

    ThreadList m_retired;
    SpinLock m_handlersLock;
    std::map<std::thread::id, std::vector<TaskHandlerBase*>> m_handlers;
};

}  // namespace dravo

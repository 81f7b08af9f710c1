#pragma once

#include "dravo/thread/Condition.h"
#include "dravo/thread/Mutex.h"

#include <atomic>
#include <cstdint>
#include <vector>

namespace dravo
{

class TaskManager;

/// What one worker sleeps on until a queue that it listens to has work.
class TaskCondition
{
public:
    /// The worker polls for this long after each wake-up before it sleeps again.
    explicit TaskCondition(uint64_t timeSliceMicroseconds = 0) : m_timeSlice(timeSliceMicroseconds) {}

    /// True when the worker was asleep.
    bool Signal();
    /// Makes `WaitForTasks` return, now and ever after.
    void Stop();

    /// These three are for the worker's own thread.
    void AddTaskManager(TaskManager& manager);
    void RemoveTaskManager(TaskManager& manager);
    void WaitForTasks();

private:
    bool HasTasks() const;
    void Sleep();
    void CountAwake(int change);

    std::atomic<bool> m_running = true;
    bool m_waiting = false;
    Mutex m_mutex;
    Condition m_condition{m_mutex};
    uint64_t m_lastRunTime = 0;  ///< µs
    uint64_t m_timeSlice = 0;    ///< µs
    std::vector<TaskManager*> m_managers;
};

}  // namespace dravo

#pragma once

#include "dravo/thread/Thread.h"

#include <optional>
#include <pthread.h>

namespace dravo
{

enum class SchedulingPolicy
{
    Fifo = 0,
    RoundRobin = 1,
    Normal = 4,
    Unknown = 5,
};

/// The system's side of a `Thread`. The scheduling operations do nothing on a thread that is not started.
class Thread::Impl
{
public:
    /// 0, or the system's error number.
    int Create(void* (*body)(void*), void* argument);
    /// Stands for the calling thread, which is then never joined.
    void Adopt();
    void Join();

    /// Clamped to the range of the thread's policy.
    void SetPriority(int priority);
    int GetPriority() const;
    void SetSchedulingPolicy(SchedulingPolicy policy);
    SchedulingPolicy GetSchedulingPolicy() const;
    /// The system places the threads on processors here: the wish is dropped and every thread answers 0.
    void SetAffinity(int /*processor*/) {}
    int GetAffinity() const { return 0; }

private:
    struct Scheduling
    {
        int policy = 0;
        sched_param parameters{};
    };

    std::optional<Scheduling> ReadScheduling() const;
    void Schedule(int policy, int priority);

    std::optional<pthread_t> m_handle;
    bool m_adopted = false;
};

}  // namespace dravo

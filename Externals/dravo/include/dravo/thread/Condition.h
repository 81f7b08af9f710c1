#pragma once

#include "dravo/thread/Mutex.h"

namespace dravo
{

/// A condition variable bound to one mutex.
class Condition
{
public:
    explicit Condition(Mutex& mutex) : m_mutex(mutex) {}
    ~Condition();
    Condition(const Condition&) = delete;
    Condition& operator=(const Condition&) = delete;

    bool Signal();
    bool Broadcast();

    /// Waits once, with the mutex held by the caller; 0 ms is no limit. False on time-out.
    bool Wait(unsigned ms = 0);

private:
    Mutex& m_mutex;
    pthread_cond_t m_condition = PTHREAD_COND_INITIALIZER;
};

}  // namespace dravo

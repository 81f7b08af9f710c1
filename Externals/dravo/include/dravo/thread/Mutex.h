/*
 * Wraps a pthread mutex in an object that is locked by hand or through `ScopedLock`.
 */
#pragma once

#include <pthread.h>

namespace dravo
{

class Mutex
{
public:
    enum Type
    {
        Plain = 0,
        Recursive = 1,
    };

    explicit Mutex(Type type = Plain);
    ~Mutex();
    Mutex(const Mutex&) = delete;
    Mutex& operator=(const Mutex&) = delete;

    /// `Lock` and `Unlock` answer the system's result, 0 on success.
    int Lock() { return pthread_mutex_lock(&m_mutex); }
    int Unlock() { return pthread_mutex_unlock(&m_mutex); }
    // False covers every nonzero result, not just a mutex already held; call `Unlock` only after
    // true.
    bool TryLock() { return pthread_mutex_trylock(&m_mutex) == 0; }

private:
    // Waiting on a `pthread_cond_t` needs the native mutex, which is otherwise private.
    friend class Condition;

    pthread_mutex_t m_mutex{};
};

}  // namespace dravo

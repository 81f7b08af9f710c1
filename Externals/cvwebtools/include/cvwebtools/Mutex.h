#pragma once

#include <memory>

namespace dravo
{
class Mutex;
class Condition;
}  // namespace dravo

namespace cvwebtools
{

/// A plain (non-recursive) mutex over the framework's.
class Mutex
{
public:
    Mutex();
    virtual ~Mutex();
    Mutex(const Mutex&) = delete;
    Mutex& operator=(const Mutex&) = delete;

    void Lock();
    /// 0 on success.
    int Unlock();
    /// 1 when the mutex was free and is now held by the caller, 0 when another holds it.
    int TryLock();

private:
    friend class Condition;

    std::unique_ptr<dravo::Mutex> m_mutex;
};

/// Holds a mutex for the life of the scope.
class ScopedLock
{
public:
    /// Marks a mutex that the caller has already locked, for example with `TryLock`.
    struct Adopt
    {
    };

    explicit ScopedLock(Mutex& mutex) : m_mutex(mutex) { m_mutex.Lock(); }
    ScopedLock(Mutex& mutex, Adopt) : m_mutex(mutex) {}
    ~ScopedLock() { m_mutex.Unlock(); }
    ScopedLock(const ScopedLock&) = delete;
    ScopedLock& operator=(const ScopedLock&) = delete;

private:
    Mutex& m_mutex;
};

/// A condition variable bound to one mutex at construction; the mutex must outlive it.
class Condition
{
public:
    explicit Condition(Mutex& mutex);
    virtual ~Condition();
    Condition(const Condition&) = delete;
    Condition& operator=(const Condition&) = delete;

    /// Wakes one waiter; true on success.
    bool Signal();
    /// Waits once with the bound mutex held by the caller; 0 ms waits without limit. False on time-out or failure;
    /// a wake-up may also come without a signal, so callers wait in a loop over their own condition.
    bool Wait(unsigned ms = 0);

private:
    std::unique_ptr<dravo::Condition> m_condition;
};

}  // namespace cvwebtools

/*
 * A lock over `std::mutex`, and a guard that holds it until the end of a scope.
 */
#pragma once

#include <mutex>

namespace tny
{

/// Not recursive.
class Mutex
{
public:
    void Lock() { m_mutex.lock(); }
    void Unlock() { m_mutex.unlock(); }
    bool TryLock() { return m_mutex.try_lock(); }

private:
    std::mutex m_mutex;
};

class [[nodiscard]] ScopedLock
{
public:
    explicit ScopedLock(Mutex& mutex) : m_mutex(mutex) { m_mutex.Lock(); }
    // The calling thread must already hold `mutex`, as after a successful `TryLock`; the
    // destructor unlocks it.
    ScopedLock(Mutex& mutex, std::adopt_lock_t) : m_mutex(mutex) {}
    ~ScopedLock() { m_mutex.Unlock(); }
    ScopedLock(const ScopedLock&) = delete;
    ScopedLock& operator=(const ScopedLock&) = delete;

private:
    Mutex& m_mutex;
};

}  // namespace tny

#pragma once

namespace dravo
{

/// Holds a `Mutex` or a `SpinLock` until the end of the scope.
template <class Lockable>
class [[nodiscard]] ScopedLock
{
public:
    explicit ScopedLock(Lockable& lock) : m_lock(lock) { m_lock.Lock(); }
    ~ScopedLock() { m_lock.Unlock(); }
    ScopedLock(const ScopedLock&) = delete;
    ScopedLock& operator=(const ScopedLock&) = delete;

private:
    Lockable& m_lock;
};

}  // namespace dravo

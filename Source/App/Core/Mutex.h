#pragma once

#include <atomic>
#include <mutex>

/// Guards what a game manager shares with worker threads. Not recursive.
class Mutex
{
public:
    void Lock()
    {
        m_mutex.lock();
        m_locked = true;
    }

    /// Does nothing when the mutex is not held.
    void Unlock()
    {
        if (m_locked.exchange(false))
            m_mutex.unlock();
    }

    bool IsLocked() const { return m_locked; }

    /// The spelling that `std::scoped_lock` needs.
    void lock() { Lock(); }
    void unlock() { Unlock(); }

private:
    std::mutex m_mutex;
    std::atomic<bool> m_locked = false;
};

#pragma once

#include <atomic>

namespace dravo
{

/// For short sections only. Not recursive.
class SpinLock
{
public:
    void Lock()
    {
        if (m_held.exchange(true, std::memory_order_acquire))
            LockContended();
    }
    void Unlock() { m_held.store(false, std::memory_order_release); }

private:
    void LockContended();

    std::atomic<bool> m_held = false;
};

}  // namespace dravo

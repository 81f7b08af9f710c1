#pragma once

#include <condition_variable>
#include <mutex>

namespace tny
{

/// Many readers or one writer, for `std::shared_lock` and `std::unique_lock`. A waiting writer does not hold readers
/// back, so a reader may take the read side again, as copying a handle does.
class AccessLock
{
public:
    void lock_shared();
    void unlock_shared();
    void lock();
    void unlock();

private:
    std::mutex m_mutex;
    std::condition_variable m_released;
    int m_readers = 0;
    bool m_writing = false;
};

}  // namespace tny

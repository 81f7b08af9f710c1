/*
 * The reader count and the writer flag change only under m_mutex, which is not held while a caller
 * owns the lock.
 */
#include "core/AccessLock.h"

namespace tny
{

void AccessLock::lock_shared()
{
    std::unique_lock guard(m_mutex);
    m_released.wait(guard, [this] { return !m_writing; });
    ++m_readers;
}

void AccessLock::unlock_shared()
{
    const std::scoped_lock guard(m_mutex);
    // Only a writer waits for the readers, and it needs the count at zero, so an earlier reader
    // leaving wakes nobody.
    if (--m_readers == 0)
        m_released.notify_all();
}

void AccessLock::lock()
{
    std::unique_lock guard(m_mutex);
    m_released.wait(guard, [this] { return !m_writing && m_readers == 0; });
    m_writing = true;
}

void AccessLock::unlock()
{
    const std::scoped_lock guard(m_mutex);
    m_writing = false;
    m_released.notify_all();
}

}  // namespace tny

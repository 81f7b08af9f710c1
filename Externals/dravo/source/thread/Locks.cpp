#include "dravo/thread/Condition.h"
#include "dravo/thread/Mutex.h"
#include "dravo/thread/ReadWriteLock.h"
#include "dravo/thread/ScopedLock.h"
#include "dravo/thread/SpinLock.h"
#include "dravo/thread/Thread.h"

#include <chrono>

namespace dravo
{

Mutex::Mutex(Type type)
{
    pthread_mutexattr_t attributes;
    pthread_mutexattr_init(&attributes);
    pthread_mutexattr_settype(&attributes, type == Recursive ? PTHREAD_MUTEX_RECURSIVE : PTHREAD_MUTEX_DEFAULT);
    pthread_mutex_init(&m_mutex, &attributes);
    pthread_mutexattr_destroy(&attributes);
}

Mutex::~Mutex()
{
    pthread_mutex_destroy(&m_mutex);
}

void SpinLock::LockContended()
{
    constexpr int kRetriesWithoutSleep = 64;
    for (int retry = 0; m_held.exchange(true, std::memory_order_acquire); ++retry)
    {
        if (retry >= kRetriesWithoutSleep)
            Thread::Sleep(0);
    }
}

Condition::~Condition()
{
    pthread_cond_destroy(&m_condition);
}

bool Condition::Signal()
{
    return pthread_cond_signal(&m_condition) == 0;
}

bool Condition::Broadcast()
{
    return pthread_cond_broadcast(&m_condition) == 0;
}

bool Condition::Wait(unsigned ms)
{
    using namespace std::chrono;
    if (ms == 0)
        return pthread_cond_wait(&m_condition, &m_mutex.m_mutex) == 0;

    const nanoseconds end = steady_clock::now().time_since_epoch() + milliseconds(ms);
    const timespec deadline{duration_cast<seconds>(end).count(), (end % seconds(1)).count()};
    return pthread_cond_clockwait(&m_condition, &m_mutex.m_mutex, CLOCK_MONOTONIC, &deadline) == 0;
}

bool ReadWriteLock::ReadLock(unsigned ms)
{
    const ScopedLock lock(m_mutex);
    while (m_writerCount != 0 && m_owner != std::this_thread::get_id())
    {
        if (!m_readersMayEnter.Wait(ms))
            return false;
    }
    ++m_readerCount;
    return true;
}

bool ReadWriteLock::WriteLock(unsigned ms)
{
    const ScopedLock lock(m_mutex);
    while ((m_readerCount != 0 || m_writerCount != 0) && m_owner != std::this_thread::get_id())
    {
        if (!m_writerMayEnter.Wait(ms))
            return false;
    }
    m_owner = std::this_thread::get_id();
    ++m_writerCount;
    return true;
}

bool ReadWriteLock::ReadUnlock()
{
    const ScopedLock lock(m_mutex);
    if (--m_readerCount == 0 && m_writerCount == 0)
        m_writerMayEnter.Signal();
    return true;
}

bool ReadWriteLock::WriteUnlock()
{
    const ScopedLock lock(m_mutex);
    if (--m_writerCount == 0)
    {
        m_owner = {};
        m_writerMayEnter.Signal();
        m_readersMayEnter.Broadcast();
    }
    return true;
}

}  // namespace dravo

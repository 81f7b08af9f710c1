#pragma once

#include "dravo/thread/Condition.h"
#include "dravo/thread/Mutex.h"

#include <thread>

namespace dravo
{

/// Many readers or one writer. The writer may lock again, either way; a reader cannot become a writer.
/// Waiting writers do not hold back new readers.
class ReadWriteLock
{
public:
    /// False on time-out; 0 ms is no limit.
    bool ReadLock(unsigned ms = 0);
    bool WriteLock(unsigned ms = 0);
    bool ReadUnlock();
    bool WriteUnlock();

private:
    Mutex m_mutex;
    Condition m_readersMayEnter{m_mutex};
    Condition m_writerMayEnter{m_mutex};
    int m_readerCount = 0;
    int m_writerCount = 0;  ///< nesting depth of the owner
    std::thread::id m_owner;
};

class [[nodiscard]] ScopedReadLock
{
public:
    explicit ScopedReadLock(ReadWriteLock& lock) : m_lock(lock) { m_lock.ReadLock(); }
    ~ScopedReadLock() { m_lock.ReadUnlock(); }
    ScopedReadLock(const ScopedReadLock&) = delete;
    ScopedReadLock& operator=(const ScopedReadLock&) = delete;

private:
    ReadWriteLock& m_lock;
};

class [[nodiscard]] ScopedWriteLock
{
public:
    explicit ScopedWriteLock(ReadWriteLock& lock) : m_lock(lock) { m_lock.WriteLock(); }
    ~ScopedWriteLock() { m_lock.WriteUnlock(); }
    ScopedWriteLock(const ScopedWriteLock&) = delete;
    ScopedWriteLock& operator=(const ScopedWriteLock&) = delete;

private:
    ReadWriteLock& m_lock;
};

}  // namespace dravo

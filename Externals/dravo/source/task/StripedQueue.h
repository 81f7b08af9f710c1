#pragma once

#include "dravo/thread/ScopedLock.h"
#include "dravo/thread/Thread.h"

#include <array>
#include <atomic>
#include <cstddef>

namespace dravo
{

inline constexpr size_t kCacheLineSize = 64;

/// First come, first served.
class TicketLock
{
public:
    void Lock()
    {
        const unsigned ticket = m_nextTicket++;
        while (m_nowServing != ticket)
            Thread::Sleep(0);
    }
    void Unlock() { ++m_nowServing; }

private:
    std::atomic<unsigned> m_nextTicket = 0;
    std::atomic<unsigned> m_nowServing = 0;
};

/// Spreads pushes and pops round-robin over buckets, so that threads rarely meet in one. Both sides count alike, so
/// items come out in push order unless concurrent pushes overtake each other.
/// A bucket has a thread-safe `Put(Item*)` and `TryTake()`.
template <class Item, class Bucket>
class StripedQueue
{
public:
    void Push(Item* item)
    {
        m_buckets[m_pushCounter++ % kBucketCount].Put(item);
        ++m_count;
    }

    /// Null when empty.
    Item* Pop()
    {
        if (!Reserve())
            return nullptr;
        Bucket& bucket = m_buckets[m_popCounter++ % kBucketCount];
        for (;;)
        {
            if (Item* item = bucket.TryTake())
                return item;
            Thread::Sleep(0);  // the matching push is still linking its item
        }
    }

    int Count() const { return m_count; }

private:
    static constexpr unsigned kBucketCount = 16;

    bool Reserve()
    {
        int count = m_count;
        while (count > 0 && !m_count.compare_exchange_weak(count, count - 1))
        {
        }
        return count > 0;
    }

    std::array<Bucket, kBucketCount> m_buckets;
    alignas(kCacheLineSize) std::atomic<unsigned> m_pushCounter = 0;
    alignas(kCacheLineSize) std::atomic<unsigned> m_popCounter = 0;
    alignas(kCacheLineSize) std::atomic<int> m_count = 0;
};

}  // namespace dravo

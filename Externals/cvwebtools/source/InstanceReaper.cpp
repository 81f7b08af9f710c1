#include "InstanceReaper.h"

#include "CvWebToolsCore.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace cvwebtools
{
namespace
{

/// Set as the reaper starts, and once it has ended at process exit; trivially destructible, so they can still be
/// read after.
std::atomic<bool> g_reaperStarted{false};
std::atomic<bool> g_reaperEnded{false};

class Reaper
{
public:
    static Reaper& Get()
    {
        static Reaper reaper;
        return reaper;
    }

    Reaper() : m_thread([this] { Loop(); }) { g_reaperStarted.store(true, std::memory_order_release); }

    ~Reaper()
    {
        {
            std::lock_guard lock(m_mutex);
            m_stopping = true;
        }
        m_wake.notify_all();
        m_thread.join();
        g_reaperEnded.store(true, std::memory_order_release);
    }

    void Add(CvWebToolsCore* core, uint32_t waitMs)
    {
        {
            std::lock_guard lock(m_mutex);
            m_queue.push_back({core, waitMs});
            ++m_handedOver;
        }
        m_wake.notify_all();
    }

    void WaitUntilDone()
    {
        std::unique_lock lock(m_mutex);
        const uint64_t target = m_handedOver;
        m_done.wait(lock, [&] { return m_freed >= target; });
    }

private:
    struct Item
    {
        CvWebToolsCore* core = nullptr;
        uint32_t waitMs = 0;
    };

    /// Drains the queue before it ends, so that no instance outlives the process's static objects.
    void Loop()
    {
        std::unique_lock lock(m_mutex);
        for (;;)
        {
            m_wake.wait(lock, [&] { return m_stopping || !m_queue.empty(); });
            if (m_queue.empty())
                return;
            const Item item = m_queue.front();
            m_queue.pop_front();
            lock.unlock();
            WindDown(item.core, item.waitMs);
            lock.lock();
            ++m_freed;
            m_done.notify_all();
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_done;
    std::deque<Item> m_queue;
    uint64_t m_handedOver = 0;  ///< instances ever added
    uint64_t m_freed = 0;       ///< of those, wound down
    bool m_stopping = false;
    std::thread m_thread;  ///< last, so that it starts once the rest is made
};

}  // namespace

void WindDown(CvWebToolsCore* core, uint32_t waitMs)
{
    core->WaitUntilIdle(waitMs);
    core->Deinitialize();
    if (core->IsUnreferenced())
        delete core;
}

void WindDownInBackground(CvWebToolsCore* core, uint32_t waitMs)
{
    if (g_reaperEnded.load(std::memory_order_acquire))
    {
        WindDown(core, waitMs);
        return;
    }
    Reaper::Get().Add(core, waitMs);
}

void WaitForBackgroundWindDowns()
{
    if (g_reaperStarted.load(std::memory_order_acquire) && !g_reaperEnded.load(std::memory_order_acquire))
        Reaper::Get().WaitUntilDone();
}

}  // namespace cvwebtools

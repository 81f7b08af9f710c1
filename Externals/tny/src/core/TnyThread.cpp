/*
 * Calls a function over and over on a thread of its own, pausing after each call to hold a cycle
 * of about 33 ms. The constructor starts Run; the destructor clears m_running under the mutex,
 * wakes the pause and joins, so it waits for a callback in progress to return.
 */
#include "tny/TnyThread.h"

#include "tny/Log.h"
#include "tny/System.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <pthread.h>
#include <system_error>

namespace tny
{
namespace
{

constexpr double kCycleMs = 33.0;
// Linux gives a thread name 16 bytes with its terminator, and pthread_setname_np refuses a longer
// one.
constexpr size_t kMaxSystemNameLength = 15;

}  // namespace

TnyThread::TnyThread(std::function<void()> callback, std::string_view name) : m_callback(std::move(callback))
{
    if (!m_callback)
    {
        LogAssertion("No callback defined, no thread created");
        return;
    }
    try
    {
        m_thread = std::thread(&TnyThread::Run, this);
    }
    catch (const std::system_error&)
    {
        Log(kLogAssertion, "Error in Creating thread\n");
        return;
    }
    // The end of a name is what tells the engine's threads apart.
    name.remove_prefix(name.size() - std::min(name.size(), kMaxSystemNameLength));
    pthread_setname_np(m_thread.native_handle(), std::string(name).c_str());
}

TnyThread::~TnyThread()
{
    {
        const std::scoped_lock lock(m_mutex);
        m_running = false;
    }
    m_stopped.notify_one();
    if (m_thread.joinable())
        m_thread.join();
}

// Work of 5 ms with starts 40 ms apart gives 66 - 5 - 40 = 21 ms. The clamp comes before the cast,
// so a huge gap, as when the first one is measured from time 0, just gives 1 ms.
int TnyThread::PauseMs(double workMs, double gapMs)
{
    // Two cycles share their time, so that a late one is made up for by the next.
    return static_cast<int>(std::clamp(2 * kCycleMs - std::trunc(workMs) - std::trunc(gapMs), 1.0, kCycleMs));
}

void TnyThread::Run()
{
    double previousStart = 0.0;
    std::unique_lock lock(m_mutex);
    while (m_running)
    {
        // The callback runs without the mutex, so the destructor can clear m_running meanwhile.
        lock.unlock();
        const double start = GetTime();
        m_callback();
        const int pauseMs = PauseMs((GetTime() - start) * 1000.0, (start - previousStart) * 1000.0);
        previousStart = start;
        lock.lock();
        // The predicate is tested before waiting, so a stop signalled during the callback is not
        // missed.
        m_stopped.wait_for(lock, std::chrono::milliseconds(pauseMs), [this] { return !m_running; });
    }
}

}  // namespace tny

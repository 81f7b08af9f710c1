#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <string_view>
#include <thread>

namespace tny
{

/// Calls a function over and over, about 30 times a second. The destructor waits for the call in progress.
class TnyThread
{
public:
    explicit TnyThread(std::function<void()> callback, std::string_view name = "TnyThread");
    ~TnyThread();

    /// False when no thread could be started.
    bool IsRunning() const { return m_thread.joinable(); }

    /// The pause after a cycle that worked for `workMs` and began `gapMs` after the one before.
    static int PauseMs(double workMs, double gapMs);

private:
    void Run();

    std::function<void()> m_callback;
    std::mutex m_mutex;
    std::condition_variable m_stopped;
    bool m_running = true;
    std::thread m_thread;
};

}  // namespace tny

#pragma once

namespace trevik
{

/// Where the application's life-cycle reaches the tracking library. The platform glue calls these from its
/// did-finish-launching, did-enter-background and will-enter-foreground handlers.
class PlatformBridge
{
public:
    /// Creates and sets up the manager, if the game has not yet.
    static void OnLaunched();
    /// The session's end is recorded, so that the next start knows it ended cleanly.
    static void OnBackground();
    /// A new session begins.
    static void OnForeground();
};

}  // namespace trevik

#include <functional>
#include <mutex>
#include <thread>

namespace trevik
{

/// Whether the network can be reached, answered without blocking: each check runs on a short-lived thread of its
/// own, and the answer is collected by a later poll. A poller alternates between starting a check and collecting it.
class ConnectivityCheck
{
public:
    /// The test itself, run on the check's thread.
    explicit ConnectivityCheck(std::function<bool()> test);
    /// Waits for a check that is still running.
    ~ConnectivityCheck();
    ConnectivityCheck(const ConnectivityCheck&) = delete;
    ConnectivityCheck& operator=(const ConnectivityCheck&) = delete;

    /// The last known answer (false at first). `updated`, when given, is true only on the poll that collected a
    /// finished check; a poll with no check running starts one.
    bool StartAndGetConnectivity(bool* updated);
    /// Runs the test on the calling thread and keeps its answer.
    void GetConnectivity();

private:
    enum State
    {
        kIdle = 0,
        kRunning = 1,
        kFinished = 2,
    };

    std::function<bool()> m_test;
    std::mutex m_mutex;
    int m_state = kIdle;
    bool m_connectivity = false;
    bool m_answer = false;  ///< of the check that finished, until it is collected
    std::thread m_thread;
};

}  // namespace trevik

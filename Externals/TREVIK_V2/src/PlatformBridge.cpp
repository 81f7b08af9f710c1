#include "trevik/PlatformBridge.h"

#include "trevik/TrackingManager.h"

#include <host/Log.h>

namespace trevik
{

void PlatformBridge::OnLaunched()
{
    host::Log(host::LogLevel::Debug, kLibraryName, "didFinishLaunchingNotificationReceived");
    TrackingManager::GetInstance();
}

void PlatformBridge::OnBackground()
{
    host::Log(host::LogLevel::Debug, kLibraryName, "enterBackgroundNotificationReceived");
    TrackingManager::GetInstance().OnPause();
}

void PlatformBridge::OnForeground()
{
    host::Log(host::LogLevel::Debug, kLibraryName, "enterForegroundNotificationReceived");
    TrackingManager::GetInstance().OnResume();
}

}  // namespace trevik

namespace trevik
{

ConnectivityCheck::ConnectivityCheck(std::function<bool()> test) : m_test(std::move(test)) {}

ConnectivityCheck::~ConnectivityCheck()
{
    if (m_thread.joinable())
        m_thread.join();
}

bool ConnectivityCheck::StartAndGetConnectivity(bool* updated)
{
    if (updated)
        *updated = false;
    std::unique_lock hold(m_mutex);
    if (m_state == kFinished)
    {
        m_thread.join();
        m_connectivity = m_answer;
        m_state = kIdle;
        if (updated)
            *updated = true;
        return m_connectivity;
    }
    const bool known = m_connectivity;
    if (m_state == kIdle && m_test)
    {
        m_state = kRunning;
        try
        {
            m_thread = std::thread([this] {
                const bool reachable = m_test();
                std::lock_guard finished(m_mutex);
                m_answer = reachable;
                m_state = kFinished;
            });
        }
        catch (const std::system_error&)
        {
            m_state = kIdle;  // the next poll tries again
        }
    }
    return known;
}

void ConnectivityCheck::GetConnectivity()
{
    const bool reachable = m_test && m_test();
    std::lock_guard hold(m_mutex);
    m_connectivity = reachable;
}

}  // namespace trevik

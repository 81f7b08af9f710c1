#pragma once

#include "CurlGlobal.h"
#include "RefCounted.h"

#include "cvwebtools/CvWebTools.h"
#include "cvwebtools/Mutex.h"
#include "cvwebtools/TaskGroup.h"
#include "cvwebtools/Thread.h"

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace cvwebtools
{

class UrlConnectionCore;
class UrlRequestCore;

/// The instance behind `CvWebTools`: its task groups, its update thread, and every connection and request that it
/// made and has not yet reaped.
class CvWebToolsCore : public RefCounted
{
public:
    CvWebToolsCore();
    ~CvWebToolsCore() override;

    /// Also false while connections or requests of the instance still exist.
    bool IsUnreferenced() override;

    Result Initialize(const CvWebTools::CreationSettings& settings);
    bool IsInitialized() const { return m_initialised.load(std::memory_order_acquire); }
    Result Update();
    void BeginShutdown();
    void WaitUntilIdle(uint32_t waitMs);
    void Deinitialize();

    UrlConnection CreateConnection(const UrlConnectionSettings& settings);
    UrlRequest CreateRequest();
    Result CreateTaskGroup(const std::string& name, const TaskGroupSettings& settings);
    std::string GetUserAgent();

private:
    static void ThreadLoop(void* core, void*);
    void ReapUnreferenced();

    CurlGlobal m_curl;  ///< this instance's share of libcurl's global initialisation
    std::map<std::string, std::unique_ptr<TaskGroup>> m_taskGroups;
    TaskGroup m_dedicatedGroup;                                                      ///< runs streaming connections
    std::map<UrlConnectionCore*, std::unique_ptr<UrlConnectionCore>> m_connections;  ///< keyed by identity
    std::map<UrlRequestCore*, std::unique_ptr<UrlRequestCore>> m_requests;
    CvWebTools::CreationSettings m_settings;
    std::string m_userAgent;
    Mutex m_mutex;
    std::unique_ptr<Thread> m_thread;
    std::atomic<bool> m_running{false};
    bool m_closing = false;
    std::atomic<bool> m_initialised{false};
    std::atomic<uint64_t> m_lastUpdateMs{0};  ///< monotonic; 0 before the first update
};

}  // namespace cvwebtools

#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

namespace nimbar
{

class BaseServiceManager;

/// The front end of one service, through which the game calls it. The facade makes and owns one per service that has
/// a manager, and the front end's mutex is also the facade's service mutex of its slot. Each service adds its own
/// request-form and parameter-form calls.
class FrontEnd
{
public:
    /// Makes the service's manager for a located URL and the facade's client id; null when it cannot be made.
    using ManagerFactory = std::unique_ptr<BaseServiceManager> (*)(const std::string& url, const std::string& clientId);

    FrontEnd(int32_t slot, std::string serviceName);
    virtual ~FrontEnd();
    FrontEnd(const FrontEnd&) = delete;
    FrontEnd& operator=(const FrontEnd&) = delete;

    std::mutex& GetMutex() { return m_mutex; }
    int32_t GetSlot() const { return m_slot; }
    const std::string& GetServiceName() const { return m_serviceName; }

    /// -21 when the client is not initialised. Without a manager: cancels the locator's pending locate of this
    /// service and answers 0. Otherwise mode 1 first drops the service's queued worker entries (completed with 606),
    /// and the manager's `CancelAllRequests(mode)` answers.
    virtual int32_t CancelAllRequests(int32_t mode);

protected:
    /// Makes sure the slot has a manager: under the facade's start lock of the slot, locates the service
    /// synchronously and, under this front end's mutex, stores what `make` builds. 0, -21 when not initialised, or
    /// -1 when locating or making fails. Never call it on the facade's background thread.
    int32_t StartService(ManagerFactory make);

private:
    std::mutex m_mutex;
    int32_t m_slot = 0;
    std::string m_serviceName;  ///< the name under which the locator knows the service
};

}  // namespace nimbar

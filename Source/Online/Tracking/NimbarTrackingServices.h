#pragma once

#include "trevik/TrackingServices.h"

#include <memory>

/// The tracking library's online services over the online-services client: the located "ets" URL, the device
/// account's name, the network's reachability and the server's time. Nothing here waits for the network: a service
/// URL is looked up in the background and answered from then on.
class NimbarTrackingServices final : public trevik::OnlineServices
{
public:
    NimbarTrackingServices();
    ~NimbarTrackingServices() override;

    /// Relays the CRM's tracking records and traces to the tracking library, and counts the library as a user of
    /// the online-services client so that the client outlives it.
    void Attach();
    /// Ends both; the destructor does so as well.
    void Detach();

    bool IsInitialized() override;
    std::string GetServiceUrl(const std::string& name) override;
    std::string GetAnonymousId() override;
    bool IsReachable() override;
    bool RequestServerTime(std::function<void(int32_t error, int64_t seconds)> done) override;
    /// The user profile's loads go to the library's debug log; a replaced profile is listened to anew.
    void FollowTraceSources() override;

    /// The located URLs, shared with the look-ups under way.
    struct Shared;

private:
    /// Outlives this object while a look-up is under way, so that a late answer finds nothing to write to.
    std::shared_ptr<Shared> m_shared;
    bool m_attached = false;
    bool m_countedAsUser = false;
    const void* m_listenedProfile = nullptr;  ///< the user profile that the trace listener is registered on
};

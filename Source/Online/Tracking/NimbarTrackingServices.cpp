/*
 * Connects the tracking library to the online-services client, the CRM and the user profile.
 * Attach registers the relay functions, which find the library afresh for each record, and Detach
 * undoes this. Service URLs and the server time are asked for asynchronously: a heap object holds
 * the place for the answer and passes to the callback once the client has accepted the request.
 * GetServiceUrl therefore gives an empty string until a look-up has filled the cache, and callers
 * have to ask again later.
 */
#include "Online/Tracking/NimbarTrackingServices.h"

#include "host/Reachability.h"
#include "nimbar/core/BaseServiceManager.h"
#include "nimbar/core/Nimbar.h"
#include "nimbar/crm/CrmManager.h"
#include "nimbar/storage/UserProfile.h"
#include "trevik/TrackingManager.h"

#include <map>
#include <mutex>
#include <set>

namespace
{

constexpr uint32_t kDetailTypeAndUser = 2;  ///< "anonymous:<user>" for the device account

}  // namespace

struct NimbarTrackingServices::Shared
{
    std::mutex mutex;
    std::map<std::string, std::string> urls;  ///< by service name, once located
    // Names with a look-up under way, so that asking again meanwhile does not start a second one.
    std::set<std::string> lookingUp;
};

namespace
{

/// One background look-up: the client writes its answer into `url` before it calls back.
struct UrlLookup
{
    // Weak, so that a look-up does not keep the cache alive once the services object is gone.
    std::weak_ptr<NimbarTrackingServices::Shared> shared;
    std::string name;
    std::string url;
};

struct TimeRequest
{
    std::function<void(int32_t, int64_t)> done;
    int64_t seconds = 0;
};

void OnUrlLocated(int32_t, const std::string&, int32_t result, void* user)
{
    const std::unique_ptr<UrlLookup> lookup(static_cast<UrlLookup*>(user));
    // Without the cache the answer is dropped, and the unique_ptr still frees the look-up.
    const std::shared_ptr<NimbarTrackingServices::Shared> shared = lookup->shared.lock();
    if (!shared)
        return;
    // Declared after the shared pointer, so the mutex is unlocked before what may be the last
    // reference to it goes.
    std::lock_guard lock(shared->mutex);
    // Cleared on failure and on an empty URL as well, so that the next GetServiceUrl tries again.
    shared->lookingUp.erase(lookup->name);
    if (result == 0 && !lookup->url.empty())
        shared->urls[lookup->name] = lookup->url;
}

// True only when the library exists and answers 1.
bool RelayTrackingRecord(void*, bool, Json::Value payload)
{
    if (trevik::TrackingManager* library = trevik::TrackingManager::FindInstance())
        return library->OnCrmTrackingEvent(payload) == 1;
    return false;
}

bool RelayTrace(void*, bool, Json::Value payload)
{
    if (trevik::TrackingManager* library = trevik::TrackingManager::FindInstance())
        return library->OnCrmLogEvent(payload) == 1;
    return false;
}

void OnServerTime(int32_t, const std::string&, int32_t result, void* user)
{
    const std::unique_ptr<TimeRequest> request(static_cast<TimeRequest*>(user));
    // A failed request gives 0 seconds, whatever the client has written.
    request->done(result, result == 0 ? request->seconds : 0);
}

}  // namespace

NimbarTrackingServices::NimbarTrackingServices() : m_shared(std::make_shared<Shared>()) {}

NimbarTrackingServices::~NimbarTrackingServices()
{
    Detach();
}

void NimbarTrackingServices::Attach()
{
    if (m_attached)
        return;
    // Set before FollowTraceSources is called, which does nothing while this is false.
    m_attached = true;
    nimbar::CrmManager* crm = nimbar::CrmManager::GetInstance();
    crm->RegisterEventListener(nimbar::CrmManager::kTrackingEventId, &RelayTrackingRecord, this);
    crm->RegisterEventListener(nimbar::CrmManager::kTraceEventId, &RelayTrace, this);
    FollowTraceSources();
    // The flag records that a user was really added, so that Detach takes back only its own count.
    if (nimbar::Nimbar* facade = nimbar::Nimbar::FindInstance())
    {
        facade->AddUser();
        m_countedAsUser = true;
    }
}

void NimbarTrackingServices::Detach()
{
    if (!m_attached)
        return;
    m_attached = false;
    nimbar::CrmManager::GetInstance()->UnregisterListener(this);
    // A profile that was replaced went with its listeners.
    if (nimbar::UserProfile* profile = nimbar::UserProfile::GetInstance(); profile == m_listenedProfile)
        profile->UnregisterListener(this);
    m_listenedProfile = nullptr;
    if (nimbar::Nimbar* facade = m_countedAsUser ? nimbar::Nimbar::FindInstance() : nullptr)
        facade->RemoveUser();
    m_countedAsUser = false;
}

// Safe to call repeatedly: the listener is registered again only when the profile object is a
// different one.
void NimbarTrackingServices::FollowTraceSources()
{
    if (!m_attached)
        return;
    nimbar::UserProfile* profile = nimbar::UserProfile::GetInstance();
    if (profile == m_listenedProfile)
        return;
    profile->RegisterEventListener(nimbar::UserProfile::kLoadedEvent, &RelayTrace, this);
    m_listenedProfile = profile;
}

bool NimbarTrackingServices::IsInitialized()
{
    return nimbar::Nimbar::IsInitialized();
}

std::string NimbarTrackingServices::GetServiceUrl(const std::string& name)
{
    {
        std::lock_guard lock(m_shared->mutex);
        if (const auto found = m_shared->urls.find(name); found != m_shared->urls.end())
            return found->second;
        if (m_shared->lookingUp.contains(name))
            return {};
        m_shared->lookingUp.insert(name);
    }
    // The lock is released by now, because OnUrlLocated takes the same non-recursive mutex and
    // would deadlock if it were called from within the request.
    nimbar::Nimbar* facade = nimbar::Nimbar::IsInitialized() ? nimbar::Nimbar::FindInstance() : nullptr;
    auto lookup = std::make_unique<UrlLookup>(UrlLookup{m_shared, name, {}});
    UrlLookup* pending = lookup.get();
    if (facade && facade->GetServiceUrl(name, &pending->url, true, &OnUrlLocated, pending) == 0)
    {
        lookup.release();  // the callback owns it now
        return {};
    }
    // The look-up did not start, so no callback will clear the name; left in the set, it would
    // block every later try.
    std::lock_guard lock(m_shared->mutex);
    m_shared->lookingUp.erase(name);
    return {};
}

// Empty without an initialized client or when the credential details cannot be had.
std::string NimbarTrackingServices::GetAnonymousId()
{
    nimbar::Nimbar* facade = nimbar::Nimbar::IsInitialized() ? nimbar::Nimbar::FindInstance() : nullptr;
    std::string id;
    if (!facade || facade->GetCredentialDetails(nimbar::BaseServiceManager::kIPhone, kDetailTypeAndUser, id) != 0)
        return {};
    return id;
}

bool NimbarTrackingServices::IsReachable()
{
    return host::GetReachability() != host::Reachability::NotReachable;
}

// On true, OnServerTime passes the result to done; on false, done is dropped without a call from
// here.
bool NimbarTrackingServices::RequestServerTime(std::function<void(int32_t error, int64_t seconds)> done)
{
    nimbar::Nimbar* facade = nimbar::Nimbar::IsInitialized() ? nimbar::Nimbar::FindInstance() : nullptr;
    if (!facade || !done)
        return false;
    auto request = std::make_unique<TimeRequest>(TimeRequest{std::move(done), 0});
    TimeRequest* pending = request.get();
    if (facade->GetServerTime(&pending->seconds, true, &OnServerTime, pending) != 0)
        return false;
    request.release();  // the callback owns it now
    return true;
}

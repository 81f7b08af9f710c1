/*
 * Starts and stops the client of the online services, keeps the game's estimate of the server's
 * clock, and answers whether the network is reachable. A start either reaches `onServicesReady`,
 * which sends the time, configuration and service-locating requests and the anonymous log-in, or
 * ends in `onInitFailed`. Requests leave through `sendRequest`, whose completions come from the
 * router, so handlers run later and not inside the call. The server time lives on as an offset to
 * the device's clock, which is also kept in the current profile and so outlasts a failed request.
 * `shutdownClient` must run while the router still exists.
 */
#include "Online/COnlineManager.h"

#include "App/Core/Log.h"
#include "cvwebtools/Json.h"

#include "Online/CSocialManager.h"
#include "Online/CTrackingManager.h"
#include "Online/GameIdentification.h"
#include "Platform/Platform.h"
#include "Profile/Economy/PriceManager.h"
#include "Profile/ProfileSaveManager.h"
#include "Profile/Storage/IOManager.h"
#include "host/Clock.h"
#include "host/Device.h"
#include "host/Reachability.h"
#include "ombrel/Timer.h"

#include <atomic>
#include <cstdlib>

namespace
{

constexpr uint64_t kReachabilityCacheMs = 2000;
/// A reply of the server-time request before this is no time at all (2000-01-01 UTC). s
constexpr int64_t kEarliestServerTime = 946684800;
// Failures are counted before the comparison, so from a count of 0 the first request and three
// repeats go out, and the fourth failure gives up.
constexpr int32_t kServerTimeRetries = 3;

constexpr int32_t kFailureConnection = 117655;
constexpr int32_t kFailureOther = 117656;
constexpr int32_t kConnectionFailed = 52015;

OnlineServices* g_services = nullptr;

/// The price-list service's public key (DER), from the file that `SPEEDHALL_PRICE_KEY` names.
std::vector<uint8_t> ReadPriceListKey()
{
    // Stays empty when the variable is unset or blank. Callers hand over only a key with bytes in
    // it, so a missing file never replaces a key that was set before.
    std::vector<uint8_t> der;
    const char* path = std::getenv("SPEEDHALL_PRICE_KEY");
    if (path == nullptr || *path == '\0')
        LogWarning("online: SPEEDHALL_PRICE_KEY names no key; the price list will not verify");
    else if (!IOManager::ReadFile(path, der))
        LogWarning("online: %s: the price list's key cannot be read; the price list will not verify", path);
    return der;
}

int64_t DeviceSeconds()
{
    return host::CalendarSeconds();
}

struct ReachabilityCache
{
    // Means something only while `checked` is true; dropping that flag is enough to make the
    // cached answer void.
    std::atomic<uint64_t> checkedAtMs{0};
    std::atomic<bool> checked{false};
    std::atomic<bool> reachable{false};
};

ReachabilityCache& Reachability()
{
    static ReachabilityCache cache;
    return cache;
}

// Does nothing without a tracking manager, so a failed start can be reported at any time.
void SendLoginOutcome(const Json::Value& anonUuid, int32_t state, int32_t reason)
{
    CTrackingManager* tracking = CTrackingManager::FindInstance();
    if (!tracking)
        return;
    Json::Value parameters(Json::objectValue);
    parameters["anonUUID"] = anonUuid;
    parameters["connection_state"] = state;
    parameters["fail_reason"] = reason;
    tracking->addEvent(TrackingOnlineLogin, parameters);
}

}  // namespace

// `m_serverTimeReceivedAt` copies `m_serverTime`, which works because the header declares
// `m_serverTime` first. Until a reply arrives both hold the device's time.
COnlineManager::COnlineManager()
    : m_serverTime(DeviceSeconds()), m_serverTimeReceivedAt(m_serverTime), m_quorraState(Json::nullValue)
{
}

COnlineManager::~COnlineManager()
{
    // Members are destroyed in reverse order, the router before the client. The client is
    // therefore stopped here, while the router can still take the completions of its threads.
    shutdownClient();
    m_initialized = false;
}

void COnlineManager::SetServices(OnlineServices* services)
{
    g_services = services;
}

OnlineServices* COnlineManager::services()
{
    return g_services;
}

void COnlineManager::shutdownClient()
{
    // Makes a second call harmless: the application may shut the client down first and the
    // destructor calls this again.
    if (!m_client)
        return;
    m_client->Shutdown();
    m_client.reset();
    // The completions of the shut-down carry 606 or arrive after the game stopped; neither changes anything.
    m_router.TakeFinished();
}

void COnlineManager::sendRequest(int32_t opCode, Json::Value params, RouterCallback callback, const void* userData)
{
    // Made before the branch, because `params` is moved into the client's request further down and
    // the completion needs them too.
    OnlineCompletion done = m_router.MakeCompletion(callback, userData, params);
    if (!m_client)
    {
        // No server: the request is refused as the client refuses one before its start, on the next update.
        OnlineReply refused;
        refused.opCode = opCode;
        refused.result = OnlineResult::kNotInitialized;
        done(std::move(refused));
        return;
    }
    m_client->Send({opCode, std::move(params)}, std::move(done));
}

// Start

void COnlineManager::initOnlineServices()
{
    // Taken before the early return, so that a call with the services already running still picks
    // up the offset of the profile that is now current.
    m_serverTimeOffset = GetCurrentProfile().online.TimeDiff;
    if (m_initialized)
        return;
    // The case after `resetState`, which clears `m_initialized` but keeps the client. No second
    // initialisation is sent; the start goes straight on.
    if (m_client && m_client->IsInitialized())
    {
        onServicesReady();
        m_profileFetchFailures = 3;
        // The stored profile is read again for the new log-in before anything is compared or merged into it.
        m_storedProfileReady = false;
    }
    else if (!m_client && host::ServerAddress().empty())
    {
        // No server configured: nothing starts, and everything that waits for the network learns so at once.
        onInitFailed(OnlineResult::kNotInitialized);
    }
    else
    {
        if (!m_client)
            m_client = MakeOnlineClient();
        if (!m_client)
        {
            LogWarning("online: no client of the online services is built in");
            onInitFailed(OnlineResult::kNotInitialized);
        }
        else
        {
            // Stays so until the reply leads to `onServicesReady` or `onInitFailed`.
            m_loginState = LoginState::Initialising;
            Json::Value params(Json::objectValue);
            params["client_id"] = GetClientId();
            sendRequest(OnlineOp::kInitialize, std::move(params), RouterCallback::Main, this);
            m_onlineConfigState = 2;
        }
    }
    // The last signed price list, then the configuration chain, whose prices stand over it.
    if (PriceManager* prices = PriceManager::FindInstance())
    {
        // Tested here first, because `ReadPriceListKey` logs a warning for an unset variable. The
        // key goes in before the cached list is loaded, since the list cannot be verified without
        // it.
        if (std::getenv("SPEEDHALL_PRICE_KEY") != nullptr)
            if (std::vector<uint8_t> key = ReadPriceListKey(); !key.empty())
                prices->SetPriceListKey(key);
        prices->LoadPriceListCache();
    }
    loadConfigCache();
    pruneExpiredConfigs();
}

void COnlineManager::onServicesReady()
{
    removeNetworkError(ENetworkError::Init);
    startServerTimeRequest();
    requestOnlineConfig();
    locateServices();
    if (m_client)
    {
        // A status other than these three texts leaves the earlier requirement as it was.
        const std::string status = m_client->GetStatusInfo();
        if (status == "none")
            m_updateRequirement = 0;
        else if (status == "optional")
            m_updateRequirement = 1;
        else if (status == "required")
            m_updateRequirement = 2;
    }
    m_loginState = LoginState::Ready;
    m_initialized = true;
    if (CSocialManager* social = CSocialManager::FindInstance())
        social->loginAnonymous();
}

/// The game's own services and the price list's; each located without waiting, so that no thread of the game blocks
/// on the locator.
void COnlineManager::locateServices()
{
    for (const char* service : {"tapjoy", "game_portal", "statetrackers", "pricelist"})
    {
        Json::Value params(Json::objectValue);
        params["service"] = service;
        sendRequest(OnlineOp::kLocateService, std::move(params), RouterCallback::Main, this);
    }
    // Asked apart from the loop because its reply takes another router callback,
    // `ServiceUrlLocated` instead of `Main`.
    Json::Value params(Json::objectValue);
    params["service"] = "cvlive-ope";
    sendRequest(OnlineOp::kLocateService, std::move(params), RouterCallback::ServiceUrlLocated, this);
}

void COnlineManager::onServiceLocated(const OnlineReply& reply)
{
    // A failed lookup keeps the address that was located before, or the empty one.
    if (reply.result != OnlineResult::kSuccess)
        return;
    const std::string service = cvwebtools::json::AsString(cvwebtools::json::Member(reply.params, "service"));
    if (service == "tapjoy")
        m_offerWallServiceUrl = reply.text;
    else if (service == "game_portal")
    {
        // The web service's script path is appended to this base, so it ends in "/".
        m_gamePortalServiceUrl = GetLocatedServiceUrl(reply.text, "/");
        // An empty base stays empty. With a "/" added it would no longer read as a service that
        // has not been located.
        if (!m_gamePortalServiceUrl.empty() && !m_gamePortalServiceUrl.ends_with('/'))
            m_gamePortalServiceUrl += '/';
    }
    else if (service == "pricelist")
    {
        PriceManager* prices = PriceManager::FindInstance();
        const std::string url = GetLocatedServiceUrl(reply.text, "/pricelist");
        if (prices && !url.empty())
        {
            if (std::vector<uint8_t> key = ReadPriceListKey(); !key.empty())
                prices->SetPriceListKey(key);
            prices->SetPriceListSettings(url, GetProductId(), host::Device().bundle.identifier, GetGameVersion());
        }
    }
    else if (service == "statetrackers")
        m_stateTrackersServiceUrl = reply.text;
    else if (service == "cvlive-ope")
        m_offerRewardServiceUrl = reply.text;
}

// `m_initialized` stays false, so a later `initOnlineServices` tries the start again.
void COnlineManager::onInitFailed(int32_t resultCode)
{
    m_loginState = LoginState::Failed;
    addNetworkError(ENetworkError::Init);
    m_onlineConfigState = 1;
    // Upgrade jobs wait until the question of the time is settled, so a start that fails settles it.
    giveUpServerTime();
    SendLoginOutcome(Json::Value(0), kConnectionFailed,
                     IsConnectionFailure(resultCode) ? kFailureConnection : kFailureOther);
    if (CTrackingManager* tracking = CTrackingManager::FindInstance())
        tracking->trackOnlineLogin(false);
}

void COnlineManager::requestOnlineConfig()
{
    Json::Value params(Json::objectValue);
    params["asset_name"] = "onlineConfig.json";
    sendRequest(OnlineOp::kGetAsset, std::move(params), RouterCallback::Social, this);
    m_onlineConfigState = 3;
}

// Clears the progress of the online steps but keeps the client and its session. The next
// `initOnlineServices` then takes the branch for a client that is already initialised.
void COnlineManager::resetState()
{
    m_initialized = false;
    m_serverTimeValid = false;
    m_serverTimePending = false;
    m_serverTimeOk = false;
    m_serverTimeDone = false;
    m_serverTimeAnswered = false;
    m_serverTimeOffset = 0;
    m_serverTime = DeviceSeconds();
    m_serverTimeReceivedAt = m_serverTime;
    m_onlineSaveFetched = false;
    m_ownProfileFetched = false;
    m_profileFetchFailures = 0;
    m_profileUploadCountdownMs = 0;
    m_profileSyncAccumulatorMs = 0;
    m_quorraFailures = 0;
    m_quorraConfigPending = false;
    m_statusRequestRunning = false;
    m_credentialType = kAnonymousCredential;
    m_saveDirty = false;
    m_firstMainMenuEventPending = false;
    m_saveUploadCountdownMs = 600000;
    m_saveUploadPeriodS = 600;
    m_inboxRefreshPeriodMs = 600000;
    m_onlineConfigRetries = 0;
    m_saveConflictPending = false;
    m_onlineSaveChecked = false;
    m_saveUploadNow = false;
    m_serverTimeRetries = 0;
    m_loginRetries = 0;
    m_saveFetchFailures = 0;
    m_loginState = LoginState::Idle;
    m_onlineConfigState = 0;
    m_updateRequirement = 0;
    m_updateAlertShown = false;
    m_profileChanged = false;
    m_profileUploadNow = false;
    m_dropClanInfo = false;
    m_errorDialogShown = false;
    m_networkErrorsCleared = false;
    m_networkErrorRepeated = false;
    m_mainMenuSeen = false;
    m_resumeCheckPending = false;
    m_quorraExpiry = 0;
    m_onlineConfigStale = false;
    m_onlineConfigTime = 0;
    m_onlineConfigIntervalS = 1200;
    m_configRefreshNeeded = true;
    // Dropped before the time is requested below: without a client that request gives up at once,
    // and the old game's listener would still get the event.
    m_statusListener = nullptr;
    // A new game need not be followed by a new start of the services, and its jobs must finish too.
    requestServerTime();
}

// Server time

uint32_t COnlineManager::getServerTime() const
{
    // With a device clock of 1700000000 and an offset of -90 this gives 1699999910. Before the
    // first reply the offset is the one from the profile, or 0.
    return static_cast<uint32_t>(DeviceSeconds() + m_serverTimeOffset);
}

void COnlineManager::requestServerTime()
{
    if (!m_client)
    {
        m_serverTimeValid = false;
        m_serverTimeOk = false;
        giveUpServerTime();
        return;
    }
    startServerTimeRequest();
}

// Leaves the offset alone, so `getServerTime` goes on with the last known one meanwhile. The retry
// count is kept as well, because `onServerTimeFailed` repeats the request through here.
void COnlineManager::startServerTimeRequest()
{
    m_serverTimeAnswered = false;
    m_serverTimeValid = false;
    m_serverTimeOk = false;
    m_serverTimeDone = false;
    m_serverTimePending = true;
    sendRequest(OnlineOp::kServerTime, Json::Value(Json::objectValue), RouterCallback::Main, this);
}

void COnlineManager::onServerTimeReceived(int64_t serverTime)
{
    if (serverTime < kEarliestServerTime)
    {
        // A locator reply without a usable date is no time, not a time near 1970.
        onServerTimeFailed(OnlineResult::kNotInitialized);
        return;
    }
    m_serverTime = serverTime;
    m_serverTimeAnswered = true;
    m_serverTimeRetries = 0;
    m_serverTimeValid = true;
    m_serverTimeOk = true;
    m_serverTimeDone = true;
    m_serverTimePending = false;
    m_serverTimeReceivedAt = DeviceSeconds();
    // For example, a server time of 1700000100 received at device time 1700000040 gives 60; ten
    // seconds later `getServerTime` returns 1700000110.
    m_serverTimeOffset = static_cast<int32_t>(m_serverTime - m_serverTimeReceivedAt);
    GetCurrentProfile().online.TimeDiff = m_serverTimeOffset;
    if (m_statusListener)
        m_statusListener(kServerTimeEvent, 1);
}

// Repeats at once, without a pause. The result code plays no part: an unusable date counts like a
// failed connection.
void COnlineManager::onServerTimeFailed(int32_t)
{
    ++m_serverTimeRetries;
    if (m_serverTimeRetries > kServerTimeRetries)
    {
        giveUpServerTime();
        return;
    }
    startServerTimeRequest();
}

// Ends the waiting without a time: done and answered become true while `m_serverTimeValid` is not
// set. Code that needs a real server time must ask `isServerTimeSynced`, not `isServerTimeDone`.
void COnlineManager::giveUpServerTime()
{
    m_serverTimePending = false;
    m_serverTimeAnswered = true;
    m_serverTimeDone = true;
    if (m_statusListener)
        m_statusListener(kServerTimeEvent, 0);
}

// Reachability and listeners

bool COnlineManager::isNetworkReachable()
{
    ReachabilityCache& cache = Reachability();
    const uint64_t now = ombrel::timer::getRealTime();
    // The limit is inclusive: after a check at 10000 ms, a question at 12000 gets the cached
    // answer and one at 12001 asks the platform.
    if (cache.checked.load() && now - cache.checkedAtMs.load() <= kReachabilityCacheMs)
        return cache.reachable.load();
    cache.checkedAtMs.store(now);
    // Either connection is enough; the second is asked only when there is no Wi-Fi.
    const bool reachable = Platform::IsWiFiAvailable() || Platform::IsInternetAvailable();
    cache.reachable.store(reachable);
    cache.checked.store(true);
    return reachable;
}

void COnlineManager::forgetReachability()
{
    Reachability().checked.store(false);
}

void COnlineManager::notifyListener(int32_t code, int32_t value) const
{
    // Without a listener the event is dropped, not kept for a later one.
    if (m_listener)
        m_listener(code, value);
}

#pragma once

#include "App/Core/LazySingleton.h"
#include "Online/OnlineClient.h"
#include "Online/OnlineRequestRouter.h"
#include "Profile/MenuListener.h"
#include "cvwebtools/CvWebTools.h"
#include "cvwebtools/UrlResponse.h"

#include <json/value.h>

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <utility>
#include <vector>

class OnlineServices;

/// The bytes of a downloaded save item, decoded by the text's own length; false when the text is no Base64, is empty
/// or disagrees with the size that the server gives.
bool DecodeOnlineSave(const std::string& text, int32_t declaredSize, std::vector<uint8_t>& bytes);

/// The online state of the local player: the client of the online services, the log-in, the server's clock, the
/// pending network errors and the remote configuration. Its update also drives prices, timers and notifications, so
/// it runs with no network too.
///
/// Game thread only. Replies of the online services finish on the client's threads; the router queues them and
/// `update` hands each to its handler here, so no handler runs anywhere else.
class COnlineManager : public LazySingleton<COnlineManager>
{
public:
    enum class LoginState : int32_t
    {
        Idle = 0,
        Ready = 1,
        Initialising = 2,
        Failed = 3,
    };

    /// A step of the online start-up that failed for good; shown in one connection-error pop-up.
    enum class ENetworkError : int32_t
    {
        Init = 1,            ///< the client's initialisation
        Login = 2,           ///< four failed log-ins in a row
        UserInfo = 3,        ///< reading the account
        DeviceRegister = 4,  ///< the device registration
        OnlineSave = 5,      ///< reading the own online save
        Unused6 = 6,         ///< recovered like 5; no request leads to it
        MyProfile = 7,       ///< loading the own online profile
        SaveUpload = 8,      ///< recovered by uploading the online save; no request leads to it
        ProfileMerge = 9,    ///< merging the own online profile
        SocialBan = 10,      ///< the account is banned from the social features
    };

    /// Sent to the second listener: 1 when the server's time has arrived, 0 when the request has been given up.
    static constexpr int32_t kServerTimeEvent = 0x70000;
    /// Sent to the second listener: 1 when "onlineConfig.json" was applied, 0 when it was given up.
    static constexpr int32_t kOnlineConfigEvent = 0x70001;
    /// Sent to the menu listener while network error 10 is pending and the network is reachable.
    static constexpr int32_t kSocialBanEvent = 0x130003;
    /// The anonymous credential type.
    static constexpr int32_t kAnonymousCredential = 16;
    /// Queued connection-status reports beyond this many are dropped, oldest first.
    static constexpr size_t kStatusQueueLimit = 64;
    /// Server periods below this are raised to it. s
    static constexpr int32_t kShortestServerPeriodS = 60;
    /// Entries of the configuration chain beyond the current one and this many look-aheads are not asked for.
    static constexpr size_t kConfigChainLimit = 8;

    /// Gets 0 and the asset's bytes, or an error code.
    using AssetCallback = std::function<void(int32_t resultCode, std::span<const uint8_t> data)>;

    COnlineManager();
    virtual ~COnlineManager();

    /// Where the manager reaches the game's states and menus; the application installs it, tests a fake.
    static void SetServices(OnlineServices* services);

    // Online services

    /// Starts the online services, and takes the clock offset that the current profile remembers. With no server
    /// configured nothing starts: the start fails at once and the server time is given up.
    void initOnlineServices();
    void onServicesReady();
    void onInitFailed(int32_t resultCode);
    void requestOnlineConfig();
    /// For a new game.
    void resetState();
    /// Completes the client's requests and joins its threads; called first when the application is destroyed.
    void shutdownClient();
    bool isInitialized() const { return m_initialized; }
    LoginState getLoginState() const { return m_loginState; }
    void setLoginState(LoginState state) { m_loginState = state; }

    // Per-frame update

    /// Applies the replies that finished since the last frame, then runs the frame's online steps. ms
    void update(int32_t dtMs);
    void onApplicationResumed();
    /// The application went to the background after `elapsedMs` in the foreground.
    void onApplicationEvent(int32_t elapsedMs);
    void checkReachabilityAfterResume();
    void applyReceivedConfig();
    void writeConfigFile();

    // Server time

    /// Seconds since 1970 UTC: the device's clock plus the last known offset.
    uint32_t getServerTime() const;
    int32_t getServerTimeOffset() const { return m_serverTimeOffset; }
    void requestServerTime();
    void onServerTimeReceived(int64_t serverTime);
    void onServerTimeFailed(int32_t resultCode);
    bool isServerTimeSynced() const { return m_serverTimeValid; }
    bool isServerTimeRequestActive() const { return m_serverTimePending; }
    /// The last request has ended, whether it succeeded or was given up.
    bool isServerTimeDone() const { return m_serverTimeDone; }
    bool isServerTimeAnswered() const { return m_serverTimeAnswered; }

    /// The platform's reachability, asked at most every 2000 ms.
    static bool isNetworkReachable();
    /// The next question asks the platform again.
    static void forgetReachability();

    // Listeners

    void setListener(MenuListener listener) { m_listener = std::move(listener); }
    void notifyListener(int32_t code, int32_t value) const;
    void setSecondListener(MenuListener listener) { m_statusListener = std::move(listener); }
    void clearSecondListener() { m_statusListener = nullptr; }

    // Log-in, device registration and push endpoints

    void onLoginSucceeded();
    void onLoginFailed(int32_t resultCode);
    void onUserInfoReceived();
    void onUserInfoFailed();
    void registerDevice();
    void onDeviceRegistered();
    void onDeviceRegistrationFailed();
    void unregisterPushEndpoints();
    void registerPushEndpoint(const std::string& endpoint, int32_t network);
    void registerPushToken();
    int32_t getCredentialType() const { return m_credentialType; }
    void setCredentialType(int32_t type) { m_credentialType = type; }
    /// The player's account name on the online services; empty without one.
    const std::string& getUserName() const { return m_userName; }
    const std::string& getCredential() const { return m_credential; }
    /// The access token of the current credential type, for the game's own web service; empty without one.
    std::string getAccessToken() const;
    const std::vector<std::string>& getLinkedCredentials() const { return m_linkedCredentials; }
    bool hasLinkedNetwork(int32_t network) const;
    bool isOwnCredential(const std::string& text) const;
    void addLinkedCredential(const std::string& text);
    bool isLoggedInToAnyNetwork() const;

    // Network errors

    void addNetworkError(ENetworkError code);
    void removeNetworkError(ENetworkError code);
    bool hasNetworkError(ENetworkError code) const;
    const std::vector<ENetworkError>& getNetworkErrors() const { return m_networkErrors; }
    /// Opens the connection-error dialog while errors are pending and the network is reachable.
    void showNetworkErrors();
    /// Runs the recovery of each pending network error.
    void handleNetworkErrors();
    /// Set while an online error pop-up is on screen; no further one opens until the menus clear it.
    void setErrorDialogShown(bool shown) { m_errorDialogShown = shown; }
    void closeErrorDialogWhenFetched();

    // Connection-status reports

    /// Queues a report for the connection-status service; any thread.
    void queueConnectionStatus(const std::string& type, const std::string& status);
    /// The query of one report, after the service's URL and "?".
    /// The query of a report: its keys in ascending order, each value escaped.
    std::string makeStatusQuery(const std::string& type, const std::string& status) const;
    size_t getQueuedStatusCount() const;
    bool isStatusRequestRunning() const { return m_statusRequestRunning; }
    /// The running report has ended; its reply is not used.
    uint32_t onStatusResponse(const cvwebtools::UrlResponse& response);

    // Remote configuration

    void requestConfig(const std::string& etag, uint32_t lookAheadTime, bool forPrices);
    void onConfigReceived(const OnlineReply& reply, bool replace);
    void onConfigRequestFailed(const OnlineReply& reply);
    void loadConfigCache();
    /// Drops expired configurations and hands the price manager the first that remains.
    void pruneExpiredConfigs();
    /// The same, and asks the server for a newer one.
    void refreshConfig();
    void onOnlineConfigReceived(const std::string& text);
    void onOnlineConfigFailed(int32_t resultCode);
    void parseOnlineConfig(const Json::Value& document);
    void showVersionUpdateAlert();
    /// The ban text of the configuration in the player's language: 0 for the game, 1 for the social features.
    std::string getConfigMessage(int32_t kind) const;
    std::string getConfiguredLinkUrl() const { return m_configuredLinkUrl; }
    std::string getGameServiceBaseUrl() const { return m_gamePortalServiceUrl; }
    void setConfigRefreshNeeded() { m_configRefreshNeeded = true; }
    void clearConfigRefreshNeeded() { m_configRefreshNeeded = false; }
    /// A copy of the configuration chain, current first.
    Json::Value getConfigChain() const;
    /// Downloads a file. The callback runs on the game thread, or never when the services are not running.
    void requestAsset(const std::string& assetName, AssetCallback callback);

    // Router of finished requests: each runs on the game thread, from `update`.

    void onRequestFinished(const OnlineReply& reply);
    void onSocialRequestFinished(const OnlineReply& reply);
    void onLoginCallback(const OnlineReply& reply);
    void onSnsLoginCallback(const OnlineReply& reply);
    void onLinkCredentialFinished(const OnlineReply& reply);
    void onServiceUrlLocated(const OnlineReply& reply);
    void setOfferServiceLocated(bool located) { m_offerServiceLocated = located; }
    /// The located addresses of the offer wall's ("tapjoy") and the live offers' ("cvlive-ope") reward services;
    /// empty until located.
    const std::string& getOfferWallServiceUrl() const { return m_offerWallServiceUrl; }
    const std::string& getOfferRewardServiceUrl() const { return m_offerRewardServiceUrl; }
    /// The next upload of the online profile carries "_rating".
    void requestRatingUpload() { m_ratingChanged = true; }
    /// Merges members into the player's stored online profile now.
    void mergeIntoStoredProfile(const Json::Value& change);
    /// Once a second: the local copy of the online profile follows the game, and is uploaded when it changed.
    void syncProfile(int32_t dtMs);
    /// Merges the local copy, less the members that only the services write, into the stored profile.
    void mergeStoredProfile();
    /// The merge into the stored profile succeeded; the reply is the profile after it.
    void onMyProfileReceived(const Json::Value& merged);
    void onMyProfileFailed();
    /// The stored profile has been read, or found missing; until then nothing is compared or uploaded.
    void setStoredProfileReady(bool ready) { m_storedProfileReady = ready; }
    bool isOwnProfileFetched() const { return m_ownProfileFetched; }
    void setOwnProfileFetched(bool fetched) { m_ownProfileFetched = fetched; }
    /// Opens or closes the game-ban pop-up, and for a social ban logs the networks out; only 1 counts as banned.
    void showBanDialogs(int32_t bannedFromGame, int32_t bannedFromSocial);

    // The local player's online profile

    void setSyncNeeded(bool changed, bool uploadNow)
    {
        m_profileChanged = changed;
        m_profileUploadNow = uploadNow;
    }
    /// The local copy of the online profile differs from what was last uploaded.
    bool isProfileChanged() const { return m_profileChanged; }
    void setMyAchievement(int32_t achievementId);
    void setMyMultipleAchievement(int32_t id, int32_t level);
    /// A finished race: a faster lap becomes the track's best, and a faster finish the event's best time. Nothing
    /// for a lap time of 0. ms
    void setMyBestLap(int32_t trackId, uint32_t lapTimeMs, int32_t eventId, uint32_t finishTimeMs);
    /// The rating shown in the local player's online profile.
    void setMyRating(uint32_t rating);
    void setMyRatingGroup(int32_t group);
    /// Medals won on a track, added to the local player's online profile.
    void setMyMedals(int32_t gold, int32_t silver, int32_t bronze, int32_t trackId);
    void setMyClanId(const std::string& clanId);
    void setMyClanOwned(bool owned);
    bool isSnsLoginInProgress() const { return m_snsLoginInProgress; }
    /// Starts the CRM again from the stored configuration at the next update.
    void requestCrmRestart() { m_quorraConfigPending = true; }
    void setSnsLoginInProgress(bool inProgress) { m_snsLoginInProgress = inProgress; }
    /// Adds a bought car to the player's online inventory.
    void addCarToInventory(int32_t carId);
    /// Every car of the game with a price-list name: in the online inventory when the player owns it, out otherwise.
    void syncInventory();
    /// The local save was written, so the next upload check has something to send.
    void setLoginAllowed(bool allowed) { m_saveDirty = allowed; }
    /// Whether the player has reached the main menu, for the online profile.
    void setMainMenuSeen(bool seen) { m_mainMenuSeen = seen; }
    /// Raises the first-main-menu report when nothing is pending and the main menu had not been seen, lowers it
    /// otherwise; then the main menu counts as seen.
    void updateMainMenuEventFlag(bool saveConflictPending);

    // The choice between the save on this device and the one stored online

    /// The save received with the log-in differs from the device's, and the player has not chosen yet.
    bool isSaveConflictPending() const { return m_saveConflictPending; }
    /// Keeps the save received with the log-in: it becomes the device's save and the current profile.
    void writeLoginSave();
    /// Keeps the device's save: the next update uploads it in place of the online copy.
    void requestImmediateSync();
    /// Whether to ask the player to choose an online profile: never.
    int32_t alwaysZero() const { return 0; }
    /// Asks the storage service to delete the save kept online, after a reset of the progress.
    void deleteOnlineSave();
    /// Uploads the device's save, once the first upgrade is done.
    void uploadSave();
    /// Reads the save kept online of an account: "me", or the credential of an account being linked.
    void requestOnlineSave(const std::string& credential);
    /// The device's save file in Base64, and its size in bytes; false when it cannot be read.
    bool encodeSaveFile(std::string& text, int32_t& size) const;
    /// Replaces the save file of the online copy, or of the device's slot, whole or not at all.
    bool writeSaveFile(std::span<const uint8_t> bytes, bool toOnlineCopy);
    void onOnlineSaveReceived(const std::string& text, const std::string& credential);
    void onOnlineSaveMissing(const std::string& credential);
    void onOnlineSaveFailed(int32_t resultCode, const std::string& credential);
    void onSaveUploaded();
    void showSaveConflictDialog();
    /// The save of the network account being linked becomes the device's save, and the log-in starts again.
    void writeOnlineSave();

    // Account links: a social network's account, logged in after the anonymous one, joins the player's account

    /// The menus' online events of the links, through the menu listener.
    static constexpr int32_t kLinkInProgressEvent = 0x120000;
    static constexpr int32_t kLinkCancelledEvent = 0x120003;
    static constexpr int32_t kLinkSaveUnreadableEvent = 0x120009;
    static constexpr int32_t kLinkFailedEvent = 0x12000E;
    static constexpr int32_t kRelinkedEvent = 0x120010;

    struct PendingLink
    {
        int32_t network = 0;  ///< `ESocialNetwork`
        std::string userName;
        std::string credential;
    };
    /// The social manager logged in to a network: the link waits for the player's choice.
    void setPendingLink(int32_t network, const std::string& userName, const std::string& credential,
                        const std::string& password);
    PendingLink getPendingLink() const
    {
        return {m_pendingLinkNetwork, m_pendingLinkUserName, m_pendingLinkCredential};
    }
    int32_t getPendingLinkNetwork() const { return m_pendingLinkNetwork; }
    void cancelPendingLink();
    /// Signs in to the pending account and reads its online save with that account's own token.
    void confirmPendingLink();
    /// Keeps the device's save and links the pending network's credential to the account.
    void linkPendingNetwork();
    /// Plays the pending account's save: logs in with it, then links the previous account to it.
    void loginWithPendingNetwork();
    void notifyLoginStarted();
    void notifyNetworkLogin(int32_t network);
    void notifyNetworkLogout(int32_t network);
    /// Sends the link of a credential to the account of `linkToNetwork`; with `relink` its outcome is a relink's.
    void linkAccounts(int32_t network, const std::string& credential, const std::string& password,
                      int32_t linkToNetwork, bool relink);
    void linkPreviousAccount();
    void notifyLoginCallbackFailed();
    void onAccountLinked();
    /// At most three retries in a run of the application.
    void retryLinkAccounts();
    void onRelinkSucceeded();
    void notifyLinkFailed();
    /// The player is connected to a network: the profile says so, and the network's account logs in.
    void setConnectedToSns(int32_t network);

    /// The client, for tests and the drive tool; null with no server configured or before the start.
    OnlineClient* getClient() const { return m_client.get(); }

    /// Sends a request with one of the router's callbacks. Without a client it is refused with -21, and the
    /// refusal is handled like any reply, in the next update.
    void sendRequest(int32_t opCode, Json::Value params, RouterCallback callback, const void* userData);

private:
    static OnlineServices* services();
    void route(const OnlineRequestRouter::Finished& finished);
    void startServerTimeRequest();
    void giveUpServerTime();
    void locateServices();
    void onServiceLocated(const OnlineReply& reply);
    void onAssetFinished(const OnlineReply& reply);
    void runUpdateSteps(int32_t dtMs);
    void updateSaveUploadTimer(int32_t dtMs);
    void updateStatusReports();
    void onLinkedAccountSaveReceived(const std::string& data, int32_t size);
    /// The pending account has no usable online save: its credential is linked at once.
    void onLinkedAccountSaveMissing();
    /// A profile read of the social manager's reaches it.
    void forwardSocialUserData(const OnlineReply& reply, const void* user);
    using StatusRequestFiller = uint32_t (COnlineManager::*)(cvwebtools::UrlRequest);
    uint32_t startStatusRequest(StatusRequestFiller fill);
    uint32_t fillStatusRequest(cvwebtools::UrlRequest request);
    std::string storedConfigEtag() const;
    void mergeStoredProfileDocument(const Json::Value& document);

    std::unique_ptr<OnlineClient> m_client;
    OnlineRequestRouter m_router;
    bool m_clientUserCounted = false;  ///< the client's user count was raised once for this manager

    bool m_initialized = false;
    bool m_serverTimeValid = false;
    bool m_serverTimePending = false;
    bool m_serverTimeOk = false;
    bool m_serverTimeDone = false;
    bool m_serverTimeAnswered = false;
    int32_t m_serverTimeOffset = 0;      ///< s, server time minus device time
    int64_t m_serverTime = 0;            ///< s since 1970 UTC; the last reply
    int64_t m_serverTimeReceivedAt = 0;  ///< s since 1970 UTC, device time of that reply

    std::string m_offerWallServiceUrl;      ///< "tapjoy"
    std::string m_gamePortalServiceUrl;     ///< "game_portal": the base of the game's own web service
    std::string m_stateTrackersServiceUrl;  ///< "statetrackers"
    std::string m_offerRewardServiceUrl;    ///< "cvlive-ope"

    bool m_onlineSaveFetched = false;
    bool m_ownProfileFetched = false;
    int32_t m_profileFetchFailures = 0;
    int32_t m_profileUploadCountdownMs = 0;  ///< ms before the next online-profile upload is allowed
    int32_t m_profileSyncAccumulatorMs = 0;  ///< ms gathered towards the next comparison
    bool m_storedProfileReady = false;
    int32_t m_quorraFailures = 0;
    bool m_quorraConfigPending = false;
    bool m_statusRequestRunning = false;

    int32_t m_credentialType = kAnonymousCredential;
    std::string m_credential;  ///< type name, ":" and user name
    std::string m_userName;
    std::string m_password;
    std::string m_previousUserName;
    std::string m_previousPassword;

    bool m_saveDirty = false;
    bool m_firstMainMenuEventPending = false;
    int32_t m_saveUploadCountdownMs = 600000;
    int32_t m_saveUploadPeriodS = 600;
    int32_t m_inboxRefreshPeriodMs = 600000;
    int32_t m_onlineConfigRetries = 0;
    bool m_saveConflictPending = false;
    bool m_onlineSaveChecked = false;
    bool m_saveUploadNow = false;

    int32_t m_serverTimeRetries = 0;
    int32_t m_loginRetries = 0;
    int32_t m_saveFetchFailures = 0;
    LoginState m_loginState = LoginState::Idle;
    int32_t m_onlineConfigState = 0;  ///< 1 failed or applied, 2 initialising, 3 "onlineConfig.json" requested
    int32_t m_updateRequirement = 0;  ///< 0 none, 1 optional, 2 required
    std::string m_updateMessage;
    std::string m_updateOkText;
    std::string m_updateIgnoreText;
    bool m_updateAlertShown = false;

    std::vector<ENetworkError> m_networkErrors;  ///< in the order raised, each once
    std::vector<Json::Value> m_userInfoReplies;
    std::vector<std::string> m_linkedCredentials;
    std::vector<int32_t> m_linkedNetworks;     ///< the social network of each linked credential
    std::array<bool, 5> m_loggedInNetworks{};  ///< by social network id; 0 is the anonymous account

    bool m_snsLoginInProgress = false;
    bool m_profileChanged = false;
    bool m_profileUploadNow = false;
    bool m_dropClanInfo = false;

    mutable std::mutex m_statusQueueMutex;
    std::deque<std::pair<std::string, std::string>> m_statusQueue;  ///< (type, status); guarded by the mutex
    std::string m_statusUrl;
    std::string m_statusType;
    std::string m_statusValue;
    // The report in flight. The web tools come first, so that the handles are released before them.
    cvwebtools::CvWebTools m_webTools;
    cvwebtools::UrlConnection m_statusConnection;
    cvwebtools::UrlRequest m_statusRequest;
    cvwebtools::UrlResponse m_statusResponse;
    std::string m_configuredLinkUrl;

    bool m_errorDialogShown = false;
    bool m_networkErrorsCleared = false;
    bool m_networkErrorRepeated = false;
    bool m_mainMenuSeen = false;
    bool m_resumeCheckPending = false;

    uint32_t m_quorraExpiry = 0;  ///< s since 1970 UTC
    bool m_onlineConfigStale = false;
    uint32_t m_onlineConfigTime = 0;  ///< s, server time of the last download; 0 never
    int32_t m_onlineConfigIntervalS = 1200;
    bool m_configRefreshNeeded = true;

    MenuListener m_statusListener;  ///< server time and configuration events
    MenuListener m_listener;        ///< the menus' online events

    bool m_saveProfileNow = false;
    bool m_writeConfigFileNow = false;
    mutable std::mutex m_quorraMutex;
    Json::Value m_quorraState;  ///< the configuration chain, current first; guarded by m_quorraMutex
    std::mutex m_onlineConfigMutex;
    Json::Value m_onlineConfig;           ///< guarded by m_onlineConfigMutex
    bool m_onlineConfigReceived = false;  ///< guarded by m_onlineConfigMutex
    bool m_onlineConfigMissing = false;   ///< guarded by m_onlineConfigMutex
    Json::Value m_bannedFromGameConfig;
    Json::Value m_bannedFromSocialConfig;
    bool m_offerServiceLocated = false;
    bool m_ratingChanged = false;
    std::string m_conflictingSave;      ///< Base64 of the own online save that differs from the device's
    int32_t m_conflictingSaveSize = 0;  ///< bytes

    int32_t m_pendingLinkNetwork = 0;  ///< `ESocialNetwork` of the account waiting to be linked
    std::string m_pendingLinkUserName;
    std::string m_pendingLinkCredential;  ///< whose online save is read first
    std::string m_pendingLinkPassword;    ///< the network account's secret, its password with the services
    std::string m_linkedAccountSave;      ///< Base64 of that account's online save
    int32_t m_linkedAccountSaveSize = 0;  ///< bytes
    std::string m_gameCenterLinkId;
    int32_t m_linkRetries = 0;  ///< for the life of the manager

    /// The downloads of `requestAsset`, by request number; their callbacks run from `update`.
    std::vector<std::pair<int32_t, AssetCallback>> m_assetRequests;
    int32_t m_nextAssetRequest = 1;
};

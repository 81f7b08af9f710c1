#pragma once

#include "sociallib/SNSEnums.h"
#include "sociallib/SNSRequestState.h"
#include "sociallib/SNSWrapperBase.h"

#include <cstdint>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace Json
{
class Value;
}

namespace sociallib
{

/// The one entry of the game into the social networks: every call becomes a request in one queue, and once per frame
/// `update` hands the first waiting request to its network and tells when the one at the front has finished. The
/// game then reads the results and removes the request. One request is in a network's hands at a time.
///
/// Threads: everything here runs on the thread that calls `update` (the game thread), except `postCompletion` and
/// `postToUpdateThread`, which any thread may call. A network that finishes work elsewhere posts the result; the next
/// `update` applies it to the request that started it, and to no other.
///
/// Every request ends, done or failed, exactly once: a request that its network leaves in progress for longer than
/// the time limit fails (unless a screen of the network is up for it), and a completion that comes after its request
/// ended is dropped.
class ClientSNSInterface
{
public:
    ClientSNSInterface();
    virtual ~ClientSNSInterface();
    ClientSNSInterface(const ClientSNSInterface&) = delete;
    ClientSNSInterface& operator=(const ClientSNSInterface&) = delete;

    /// The process's instance, made on first use.
    static ClientSNSInterface* getInstance();

    // Requests. Each but `initNetwork` is first admitted (`checkRequestAdmission`); a refusal queues a failed request.

    void initNetwork(int32_t network);
    void getUid(int32_t network);
    /// `filter`: 0 friends who play, 1 friends who do not, 2 all. `ids` narrow the Facebook query.
    void getFriends(int32_t network, int32_t filter, const std::vector<std::string>& ids);
    /// `permissions` comma-separated; `readFlag` non-zero for read permissions, zero for publish permissions.
    virtual void requestPermissions(int32_t network, const std::string& permissions, int32_t readFlag);
    /// At most `kMaxUserDataIds` ids; more fail the request.
    void getUserData(int32_t network, const std::vector<std::string>& ids, bool withImages);
    void getName(int32_t network);
    /// `size`: an `SNSAvatarSize`.
    void getAvatar(int32_t network, int32_t size);
    void getUserAvatar(int32_t network, const std::string& userId);
    void postMessageToWallWithoutDialog(int32_t network, const std::string& message, const std::string& link,
                                        const std::string& name, const std::string& pictureUrl,
                                        const std::string& description, const std::string& actionName,
                                        const std::string& caption);
    /// `photo`: the image's bytes.
    virtual void postPhotoToWall(int32_t network, const std::string& photo, const std::string& message);
    void postOpenGraphAction(int32_t network, const std::string& nameSpace, const std::string& action,
                             const std::string& objectValue, const std::string& objectKey);
    void sendGameRequestToFriends(int32_t network, const std::vector<std::string>& friendIds,
                                  const std::string& message, const std::string& title);
    void login(int32_t network);
    void logout(int32_t network);
    void unlockAchievement(int32_t network, const std::string& achievementId);
    void postLeaderboardScore(int32_t network, const std::string& category, int32_t score, bool isDefaultLeaderboard,
                              int32_t context);
    void updateScore(int32_t network, int32_t score);
    void showAchievements(int32_t network);
    void resetAchievements(int32_t network);

    // Processing and results. The current request is the first of the queue whose `cancelled` is clear.

    /// The per-frame step: 1 when the current request has finished (status 2 or 4), else 0.
    int32_t update();
    SNSRequestState* getCurrentActiveRequestState();
    bool isCurrentActiveRequest(int32_t network, int32_t requestType);
    /// Cancelled requests count too.
    bool isRequestPending(int32_t network, int32_t requestType) const;
    SNSRequestState* findQueuedLoginRequest(int32_t network);
    std::string retrieveUid();
    std::string retrieveName();
    std::string retrieveErrorMessage();
    std::vector<std::string> retrieveFriends();
    std::map<std::string, SNSUserData> retrieveUserData();
    DynamicDataBuffer retrieveAvatar();
    DynamicDataBuffer retrieveUserAvatar();
    /// 1 when the current request had finished and is now gone; 0 otherwise.
    int32_t removeCurrentRequest();

    /// Whether a request would be admitted; a refusal queues its failed request here too.
    bool checkRequestAdmission(int32_t network, int32_t requestType);
    bool isInitialized(int32_t network);
    void setInitialized(int32_t network);
    /// False when the network is not supported, the device is offline, or the network is not initialised.
    bool isLoggedIn(int32_t network);
    std::string getSessionToken(int32_t network);
    bool handleOpenUrl(int32_t network, const std::string& url);
    bool isLoginModalPresented(int32_t network);

    /// For networks that finish work outside the queue's order.
    void pushRequestFront(std::unique_ptr<SNSRequestState> state);
    /// Directly behind the first request of the queue, which stays first; appends when the queue is empty.
    void insertRequestAfterCurrent(std::unique_ptr<SNSRequestState> state);

    /// Hands a network's result to the request `requestId`, from any thread. The next `update` runs `completion` on
    /// that request when it is still in a network's hands (status 1), and drops it otherwise.
    void postCompletion(int32_t requestId, std::function<void(SNSRequestState&)> completion);
    /// Runs `work` at the start of the next `update`, from any thread.
    void postToUpdateThread(std::function<void()> work);
    /// The request with this id while it is queued, or null.
    SNSRequestState* findRequest(int32_t requestId);

    /// How long a request may stay in a network's hands; 0 is no limit.
    void setRequestTimeLimitMs(uint64_t limitMs) { m_requestTimeLimitMs = limitMs; }
    uint64_t getRequestTimeLimitMs() const { return m_requestTimeLimitMs; }
    static constexpr uint64_t kDefaultRequestTimeLimitMs = 190'000;  ///< beyond the web requests' own 180 s

    /// The wrapper of a network, or null.
    SNSWrapperBase* getWrapper(int32_t network);
    /// Puts `wrapper` in the place of the network's (tests drive the facade with scripted networks this way).
    void setWrapper(int32_t network, std::unique_ptr<SNSWrapperBase> wrapper);
    size_t getRequestCount() const { return requests.size(); }

    // The configuration ("snsconfig.json").

    /// Reads the file into `deviceNetworks` and hands the keys over; true when it parsed as JSON.
    static bool loadConfig();
    /// Applies one platform entry of a parsed file.
    static void loadConfigForDevice(const Json::Value& snsConfig, int32_t deviceKind);

    static constexpr size_t kMaxUserDataIds = 100;
    static constexpr const char* kConfigFileName = "snsconfig.json";

    static inline std::map<int32_t, std::set<int32_t>> deviceNetworks;  ///< platform → networks
    static inline int32_t deviceKind = SNS_DEVICE_IPHONE;
    static inline std::set<int32_t> supportedNetworks;
    static inline std::map<int32_t, bool> initializedNetworks;

private:
    using RequestList = std::list<std::unique_ptr<SNSRequestState>>;

    std::unique_ptr<SNSRequestState> makeRequest(int32_t network, SNSOperation operation, int32_t requestType,
                                                 int32_t resultKind);
    void queueFailedRequest(int32_t network, int32_t requestType, const std::string& text);
    void placeRequest(std::unique_ptr<SNSRequestState> state);
    bool isDuplicateAllowed(int32_t requestType) const;

    void runPostedWork();
    void dropCancelledRequests();
    void handOver(SNSRequestState& state);
    void endOverdueRequest(SNSRequestState& state);

    std::map<int32_t, std::unique_ptr<SNSWrapperBase>> wrappers;
    RequestList requests;
    SNSWrapperBase m_noWrapper;  ///< reports for a supported network that has no wrapper
    uint64_t m_requestTimeLimitMs = kDefaultRequestTimeLimitMs;

    struct PostedCompletion
    {
        int32_t requestId = -1;  ///< -1: plain work
        std::function<void(SNSRequestState&)> completion;
        std::function<void()> work;
    };
    std::mutex m_postedMutex;
    std::vector<PostedCompletion> m_posted;
};

/// Makes the wrapper of a network; null for a network without one.
std::unique_ptr<SNSWrapperBase> makeNetworkWrapper(int32_t network);

}  // namespace sociallib

#pragma once

#include <json/value.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

/// Operation codes of the online services, as the client numbers its requests.
namespace OnlineOp
{
constexpr int32_t kInitialize = 501;
constexpr int32_t kStoreItem = 1001;  ///< key/value item of the storage service
constexpr int32_t kReadItem = 1002;
constexpr int32_t kDeleteItem = 1004;
constexpr int32_t kWriteProfile = 1007;
constexpr int32_t kReadProfile = 1008;  ///< another player's profile
constexpr int32_t kMatchProfiles = 1011;
constexpr int32_t kSetVisibility = 1014;
constexpr int32_t kReadVisibility = 1015;
constexpr int32_t kReadProfiles = 1016;  ///< several players' profiles at once
constexpr int32_t kLoadMyProfile = 1018;
constexpr int32_t kUpdateProfile = 1019;
constexpr int32_t kMergeProfile = 1020;
constexpr int32_t kAddProfileField = 1021;
constexpr int32_t kDeleteProfile = 1023;
constexpr int32_t kLeaderboardTop = 2001;
constexpr int32_t kLeaderboardAround = 2003;  ///< the rows around an entry, the player's own by default
constexpr int32_t kPostArbitraryEntry = 2006;
constexpr int32_t kLeaderboardPost = 2007;
constexpr int32_t kLogin = 2501;
constexpr int32_t kAuthorize = 2502;
constexpr int32_t kUserInfo = 2507;
constexpr int32_t kRegisterDevice = 2509;
constexpr int32_t kAddCredential = 2513;
constexpr int32_t kServerTime = 3001;
constexpr int32_t kLocateService = 3002;
constexpr int32_t kRegisterEndpoint = 3501;
constexpr int32_t kUnregisterEndpoints = 3502;
constexpr int32_t kSendMessage = 3503;
constexpr int32_t kReadInbox = 3505;
constexpr int32_t kDeleteMessages = 3508;
constexpr int32_t kListRequests = 4007;  ///< the social graph's requests to this player
constexpr int32_t kAcceptRequest = 4010;
constexpr int32_t kRejectRequest = 4011;
constexpr int32_t kIgnoreRequest = 4012;
constexpr int32_t kReadAccount = 4014;
constexpr int32_t kCreateGroup = 4016;
constexpr int32_t kUpdateGroup = 4017;
constexpr int32_t kDeleteGroup = 4018;
constexpr int32_t kGetGroup = 4019;
constexpr int32_t kAddGroupMember = 4022;
constexpr int32_t kRemoveGroupMember = 4023;
constexpr int32_t kListGroupMembers = 4025;
constexpr int32_t kPostOnWall = 4034;
constexpr int32_t kGetWall = 4035;
constexpr int32_t kGetAsset = 4501;
constexpr int32_t kAssetUrl = 4508;
constexpr int32_t kGetConfig = 6501;
}  // namespace OnlineOp

/// Result codes that the router tells apart; any other non-zero value is a failure.
namespace OnlineResult
{
constexpr int32_t kSuccess = 0;
constexpr int32_t kNotModified = 304;
constexpr int32_t kUnauthorized = 401;
constexpr int32_t kNotFound = 404;
constexpr int32_t kCancelled = 606;
/// The client refuses a request before it is initialised.
constexpr int32_t kNotInitialized = -21;
}  // namespace OnlineResult

/// One request of the game to the online services: its operation and its parameters by name, as the services'
/// clients read them.
struct OnlineCall
{
    int32_t opCode = 0;
    Json::Value params{Json::objectValue};
};

/// What a finished request hands back, whatever thread it finished on.
struct OnlineReply
{
    int32_t opCode = 0;
    int32_t result = 0;                     ///< 0, 304, 404, 606, another HTTP status or a negative client code
    std::string text;                       ///< the reply as text
    std::vector<Json::Value> responses;     ///< the reply as a list of documents, one per element
    std::vector<uint8_t> data;              ///< the reply's raw bytes, for downloads
    int64_t serverTime = 0;                 ///< s since 1970 UTC; the server-time request only
    std::string etag;                       ///< the configuration document's entity tag; 6501 only
    Json::Value params{Json::objectValue};  ///< the request's own parameters
    const void* userData = nullptr;         ///< who asked; decides the receiver where several share an operation
};

/// Called exactly once for each request, on any thread, also when the client shuts down (result 606).
using OnlineCompletion = std::function<void(OnlineReply reply)>;

/// What the game needs of the online-services client. The real client speaks to the services; tests play a scripted
/// one. Every call returns at once: replies come through the completion.
class OnlineClient
{
public:
    virtual ~OnlineClient() = default;

    /// True once the initialisation (501) has succeeded.
    virtual bool IsInitialized() const = 0;
    /// Sends a request; its reply comes through `done`.
    virtual void Send(OnlineCall call, OnlineCompletion done) = 0;
    /// The locator's status text of the last bootstrap: "none", "optional", "required", or another.
    virtual std::string GetStatusInfo() const = 0;
    /// What the client keeps of the log-in of a credential type: 0 user name, 1 password, 2 credential text, 3 type
    /// name. Empty when not logged in for that type.
    virtual std::string GetCredentialDetail(int32_t credentialType, int32_t what) const = 0;
    /// The access token of a credential type; empty when there is none.
    virtual std::string GetAccessToken(int32_t credentialType) const = 0;
    /// The address of a service that the client has located, such as "auth" or "storage": a host and a port;
    /// empty before it is located. Asks nobody.
    virtual std::string GetServiceUrl(const std::string& service) const = 0;
    /// Forgets every log-in and token; the next log-in starts afresh.
    virtual void Logout() = 0;
    /// Completes every request still queued or running with 606 and joins the client's threads. Nothing runs on the
    /// client's threads once it returns.
    virtual void Shutdown() = 0;
};

/// Makes the client for a configured server. Tests install a scripted one; the game installs the real one.
using OnlineClientFactory = std::function<std::unique_ptr<OnlineClient>()>;

/// The factory that `COnlineManager` asks when a server is configured; none makes the start fail as if the server
/// could not be reached.
void SetOnlineClientFactory(OnlineClientFactory factory);
std::unique_ptr<OnlineClient> MakeOnlineClient();

#pragma once

#include "sociallib/DataBuffer.h"
#include "sociallib/FacebookClient.h"
#include "sociallib/SNSRequestState.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace sociallib
{

/// The texts of a wall post, in the order of the request's seven string parameters.
struct FacebookWallPost
{
    std::string message;
    std::string link;
    std::string name;
    std::string pictureUrl;
    std::string description;
    std::string actionName;
    std::string caption;
};

/// The network's side of Facebook: the session and its permissions, Graph and FQL requests and the reading of
/// their answers, and the dialogs. Every answer of the client is moved to the thread that drives the social library
/// and goes to the request that asked for it. Pictures are fetched on the client's thread, never on that one.
class FacebookiOSCVSocialLib : public std::enable_shared_from_this<FacebookiOSCVSocialLib>
{
public:
    /// Publish operations that wait for the publish permission.
    enum PendingAction : int32_t
    {
        kNoPendingAction = 0,
        kPendingWallPost = 26,
        kPendingOpenGraph = 27,
        kPendingAchievement = 32,
        kPendingUpdateScore = 42,
        kPendingDeleteScore = 43,
        kPendingResetAchievement = 52,
    };

    static const std::vector<std::string>& readPermissions();     ///< "email", "user_birthday"
    static const std::vector<std::string>& publishPermissions();  ///< "publish_actions"

    static std::shared_ptr<FacebookiOSCVSocialLib> init(std::shared_ptr<FacebookClient> client);
    static std::shared_ptr<FacebookiOSCVSocialLib> instance();
    static void reset();

    explicit FacebookiOSCVSocialLib(std::shared_ptr<FacebookClient> client);

    FacebookClient& client() { return *m_client; }

    // Session.
    void openSilently();
    void login(SNSRequestState& state);
    void logout(SNSRequestState& state);
    void sessionStateChanged(FacebookSessionState state, const std::optional<FacebookError>& error,
                             bool isFirstRequest);
    void facebookiOSCVSocialLib_checkLoginDelegateWithState(FacebookSessionState state);
    bool facebookiOSCVSocialLib_isLoggedIn();
    bool handleOpenURL(const std::string& url);

    // Permissions.
    /// Null when `permission` is granted in a "me/permissions" answer, else the reason.
    static std::optional<std::string> HasPermission(const std::string& permission,
                                                    const std::optional<Json::Value>& result,
                                                    const std::optional<FacebookError>& error);
    /// Runs `work` once the publish permission is there, asking for it once when it is not.
    void publish(SNSRequestState& state, PendingAction action, std::function<void(int32_t requestId)> work);
    void CheckPublishPermissions(int32_t requestId, const std::string& permission, bool ask);
    void RequestPublishPermissions(int32_t requestId);
    void CallPendingRequest(int32_t requestId);
    void hasPermission(SNSRequestState& state, const std::string& permission);
    void requestPermissions(SNSRequestState& state, const std::string& permissions, bool read);
    int32_t getPendingAction() const { return FacebookPendingAction; }

    // Requests. Each answer goes through the response dispatcher unless noted.
    void sendRequest(SNSRequestState& state, const std::string& path, FacebookParameters parameters,
                     const std::string& method);
    void meRequest(SNSRequestState& state);
    void friendsQuery(SNSRequestState& state, int32_t mode, const std::vector<std::string>& ids);
    void friendsDataQuery(SNSRequestState& state, int32_t mode, int32_t page, int32_t pageSize);
    /// With the token when the session has one.
    FacebookParameters withToken(FacebookParameters parameters);

    /// The answer of a request, read by its type; `pictures` were fetched for it beforehand.
    static void facebookiOSCVSocialLib_getResponseWithId(SNSRequestState& state,
                                                         const std::optional<Json::Value>& result,
                                                         const std::optional<FacebookError>& error,
                                                         const std::map<std::string, DynamicDataBuffer>& pictures);
    static void setError(const FacebookError& error, SNSRequestState& state);
    static void setErrorForRequest(SNSRequestState& state, const std::string& text);

    // Answers, by request type; false has failed the request.
    using Pictures = std::map<std::string, DynamicDataBuffer>;
    static bool ParseAvatarResponse(const Json::Value& result, SNSRequestState& state, const Pictures& pictures);
    static bool ParseFriendsResponse(const Json::Value& result, SNSRequestState& state);
    static bool ParseFriendsDataResponse(const Json::Value& result, SNSRequestState& state, const Pictures& pictures);
    static bool ParseUserData(const Json::Value& result, SNSRequestState& state, const Pictures& pictures);
    static bool ParseUserNamesResponse(const Json::Value& result, SNSRequestState& state);
    static bool ParseAppResponse(const Json::Value& result, SNSRequestState& state);
    static bool ParseScoreResponse(const Json::Value& result, SNSRequestState& state);
    static bool ParseChangeScoreResponse(const Json::Value& result, SNSRequestState& state);
    static bool ParseGetUserAchievements(const Json::Value& result, SNSRequestState& state);
    /// "picture" as text, or "picture" → "data" → "url".
    static std::optional<std::string> PictureUrl(const Json::Value& picture);

    // Dialogs.
    static FacebookParameters feedParameters(const FacebookWallPost& post, const std::optional<std::string>& appId);
    void postMessageToWall(SNSRequestState& state, const FacebookWallPost& post);
    void postMessageToWallWithoutDialog(SNSRequestState& state, const FacebookWallPost& post);
    void sendGameRequest(SNSRequestState& state, const std::vector<std::string>& ids, const std::string& message);
    static void dialogCompleteWithUrl(SNSRequestState& state, const std::optional<std::string>& url);
    /// The pairs of a result address's query, the "to[...]" values gathered under "to" in query order.
    struct UrlParams
    {
        std::map<std::string, std::string> values;
        std::vector<std::string> to;
    };
    static UrlParams parseURLParams(const std::optional<std::string>& query);

private:
    using Completion = std::function<void(SNSRequestState&)>;
    static void complete(int32_t requestId, Completion completion);
    /// Runs `work` on the library's thread while this object lives.
    void later(std::function<void()> work);
    /// Fetches the pictures that an answer of this type names, on the calling (client's) thread.
    static Pictures fetchPictures(int32_t requestType, bool withImages, const std::optional<Json::Value>& result);
    FacebookClient::ResultHandler dispatchTo(const SNSRequestState& state);
    void openSession(bool allowLoginUI);

    std::shared_ptr<FacebookClient> m_client;
    bool isLoggedIn = false;                           ///< the answer of the last logged-in query
    bool valueHandleOpenUrl = false;                   ///< the answer of the last opened address
    int32_t m_sessionRequestId = -1;                   ///< the log-in or log-out that waits for the session
    int32_t FacebookPendingAction = kNoPendingAction;  ///< the publish operation that waits for the permission
    std::function<void(int32_t)> m_pendingWork;
};

}  // namespace sociallib

#pragma once

#include <json/value.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace sociallib
{

enum class FacebookSessionState
{
    Created,
    CreatedTokenLoaded,
    Opening,
    Open,
    OpenTokenExtended,
    ClosedLoginFailed,
    Closed,
};

inline bool isOpenSessionState(FacebookSessionState state)
{
    return state == FacebookSessionState::Open || state == FacebookSessionState::OpenTokenExtended;
}

inline bool isClosedSessionState(FacebookSessionState state)
{
    return state == FacebookSessionState::Closed || state == FacebookSessionState::ClosedLoginFailed;
}

/// How the client classifies a failure.
enum class FacebookErrorCategory
{
    Invalid = 0,
    Retry = 1,
    AuthenticationReopenSession = 2,
    Permissions = 3,
    Server = 4,
    Throttling = 5,
    UserCancelled = 6,
};

struct FacebookError
{
    int code = 0;
    int subcode = 0;
    FacebookErrorCategory category = FacebookErrorCategory::Server;
    std::optional<std::string> description;  ///< the localised description
    std::optional<std::string> errorMsg;     ///< the user-information value "error_msg"
    std::optional<std::string> userMessage;  ///< what the user may be told
    bool shouldNotifyUser = false;
};

/// The parameters of a request: texts, and the image bytes of "picture" for a photo.
struct FacebookParameters
{
    std::map<std::string, std::string> texts;
    std::optional<std::string> image;
};

/// What the Facebook network needs of a Facebook client. Completions may come on any thread; the network moves
/// them to the thread that drives the social library. A Graph answer is the decoded JSON (object or array); an
/// answer that is not a JSON object or array comes as {"FACEBOOK_NON_JSON_RESULT": the answer}.
class FacebookClient
{
public:
    using StateHandler = std::function<void(FacebookSessionState, std::optional<FacebookError>)>;
    using ErrorHandler = std::function<void(std::optional<FacebookError>)>;
    using ResultHandler = std::function<void(std::optional<Json::Value>, std::optional<FacebookError>)>;
    /// (completed, result address, error)
    using DialogHandler = std::function<void(bool, std::optional<std::string>, std::optional<FacebookError>)>;
    enum class ShareResult
    {
        Succeeded,
        Cancelled,
        Error,
    };

    static constexpr const char* kNonJsonResult = "FACEBOOK_NON_JSON_RESULT";

    virtual ~FacebookClient() = default;

    // The active session.
    virtual bool hasActiveSession() = 0;
    virtual bool isSessionOpen() = 0;
    virtual std::optional<std::string> appID() = 0;
    virtual std::optional<std::string> accessToken() = 0;
    /// `handler` hears this and every later change of the session, its closing included.
    virtual void openActiveSession(const std::vector<std::string>& permissions, bool allowLoginUI,
                                   StateHandler handler) = 0;
    /// New publish permissions ask with the audience "friends".
    virtual void requestNewPublishPermissions(const std::vector<std::string>& permissions, ErrorHandler done) = 0;
    virtual void requestNewReadPermissions(const std::vector<std::string>& permissions, ErrorHandler done) = 0;
    virtual void closeSession(bool clearToken) = 0;
    virtual bool handleOpenURL(const std::string& url) = 0;
    virtual void handleDidBecomeActive() = 0;
    /// Tells the service that the application was opened.
    virtual void activateApp() = 0;

    // Requests.
    /// `path` may carry a query; `method` is "GET", "POST" or "DELETE".
    virtual void graphRequest(const std::string& path, const FacebookParameters& parameters, const std::string& method,
                              ResultHandler done) = 0;
    /// The user ("me") and all of the user's friends ("me/friends", every page).
    virtual void meRequest(ResultHandler done) = 0;
    virtual void friendsRequest(ResultHandler done) = 0;
    /// The legacy REST method, "fql.query" with "query".
    virtual void restRequest(const std::string& restMethod, const FacebookParameters& parameters,
                             ResultHandler done) = 0;

    // Dialogs.
    virtual void feedDialog(const FacebookParameters& parameters, DialogHandler done) = 0;
    virtual void requestsDialog(const std::string& message, const FacebookParameters& parameters,
                                DialogHandler done) = 0;
    virtual bool canPresentShareDialog() = 0;
    /// False when it could not be shown.
    virtual bool presentShareDialog(const std::string& text, const std::optional<std::string>& image,
                                    const std::string& url,
                                    std::function<void(ShareResult, std::optional<FacebookError>)> done) = 0;
};

/// Installs a client in place of the desktop's, or goes back to it with null.
void setFacebookClient(std::shared_ptr<FacebookClient> client);
/// The installed client; else the desktop's, over the Graph at `$SPEEDHALL_FACEBOOK_URL` with the configured
/// application id, made on first use.
std::shared_ptr<FacebookClient> getFacebookClient();

}  // namespace sociallib

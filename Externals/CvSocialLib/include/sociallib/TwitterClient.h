#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace sociallib
{

/// What the Twitter OAuth client tells its delegate. Calls may come on any thread.
class TwitterClientDelegate
{
public:
    using UserRecord = std::map<std::string, std::string>;  ///< "id", "name", "profile_image_url"...

    virtual ~TwitterClientDelegate() = default;
    virtual void authenticated(const std::string& userName) = 0;
    virtual void authenticationFailed() = 0;
    virtual void authenticationCanceled() = 0;
    virtual void storeCachedTwitterOAuthData(const std::string& data, const std::string& userName) = 0;
    virtual std::optional<std::string> cachedTwitterOAuthDataForUsername(const std::string& userName) = 0;
    virtual void requestSucceeded(const std::optional<std::string>& requestId) = 0;
    virtual void requestFailed(const std::optional<std::string>& requestId,
                               const std::optional<std::string>& error) = 0;
    virtual void statusesReceived(const std::optional<std::string>& requestId) = 0;
    virtual void userInfoReceived(const std::optional<std::vector<UserRecord>>& users,
                                  const std::optional<std::string>& requestId) = 0;
    virtual void receivedJSON(const std::optional<std::string>& data, const std::optional<std::string>& requestId) = 0;
};

/// The Twitter OAuth client as the network uses it: its requests answer through the delegate, and return a request
/// identifier, or none when nothing was started. The desktop has none; a program or a test installs one.
class TwitterClient
{
public:
    virtual ~TwitterClient() = default;

    virtual void setDelegate(TwitterClientDelegate* delegate) = 0;
    virtual void setConsumerKey(const std::string& key) = 0;
    virtual void setConsumerSecret(const std::string& secret) = 0;
    virtual bool isAuthorized() = 0;
    virtual bool isRequestTokenValid() = 0;
    virtual std::string userName() = 0;

    /// The log-in view: whether there is one to show (none once authorised), and the request token it asks for.
    virtual bool hasLoginView() = 0;
    virtual void showLoginView() = 0;
    virtual void hideLoginView() = 0;
    virtual std::string pendingRequestToken() = 0;
    /// The view's verifier step, which ends in `authenticated` or `authenticationFailed`.
    virtual void authorizeWithVerifier(const std::string& verifier) = 0;
    /// The view's denial step, which ends in `authenticationCanceled`.
    virtual void denyAuthorization() = 0;

    virtual std::optional<std::string> checkUserCredentials() = 0;
    virtual std::optional<std::string> getUserInformationFor(const std::string& screenName) = 0;
    virtual std::optional<std::string> getBulkUserInformationFor(const std::vector<std::string>& ids) = 0;
    virtual std::optional<std::string> getFriendIds(const std::string& screenName, const std::string& cursor) = 0;
    virtual std::optional<std::string> sendUpdate(const std::string& text) = 0;
    virtual void clearAccessToken() = 0;
    virtual void clearsCookies() = 0;
};

void setTwitterClient(std::shared_ptr<TwitterClient> client);
std::shared_ptr<TwitterClient> getTwitterClient();

}  // namespace sociallib

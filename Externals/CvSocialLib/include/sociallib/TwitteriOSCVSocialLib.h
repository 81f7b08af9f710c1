#pragma once

#include "sociallib/TwitterClient.h"

#include <memory>
#include <string>
#include <vector>

namespace sociallib
{

/// One user of a user-information reply.
struct TwitterLocalFriendInfo
{
    std::string id;
    std::string name;
    std::string imageUrl;
    int32_t friendCount = 0;  ///< only logged
};

/// The Twitter side: owns the OAuth client, shows its log-in view and turns the client's callbacks into the outcome
/// of Twitter's request. Every callback is moved to the thread that drives the social library. The OAuth data that
/// keeps the player signed in between runs is a credential: it lives in the host's keychain.
class TwitteriOSCVSocialLib : public TwitterClientDelegate, public std::enable_shared_from_this<TwitteriOSCVSocialLib>
{
public:
    static constexpr const char* kCachedDataItem = "twitterOAuthData";
    static constexpr const char* kCallbackUrl = "cvsociallibiOSTwitter://success";

    static std::shared_ptr<TwitteriOSCVSocialLib> instance();
    static void reset();

    explicit TwitteriOSCVSocialLib(std::shared_ptr<TwitterClient> client);

    void init();
    void show();
    void hide();
    void attemptAutoLogin();
    void login();
    void logout();
    bool verifyToken();
    bool queryProfile();
    bool queryFriendIds();
    bool sendUpdate(const std::string& text);
    bool getUserData(const std::vector<std::string>& ids);
    void clearCachedTwitterOAuthData();
    bool getIsLoggedIn() const { return isLoggedIn; }

    /// The log-in view's page-load decision: false for the callback address (its verifier or denial taken) and for
    /// a denial form; true for any other page.
    bool shouldStartLoadWithRequest(const std::string& url, const std::string& body);

    // TwitterClientDelegate: each is moved to the library's thread.
    void authenticated(const std::string& userName) override;
    void authenticationFailed() override;
    void authenticationCanceled() override;
    void storeCachedTwitterOAuthData(const std::string& data, const std::string& userName) override;
    std::optional<std::string> cachedTwitterOAuthDataForUsername(const std::string& userName) override;
    void requestSucceeded(const std::optional<std::string>& requestId) override;
    void requestFailed(const std::optional<std::string>& requestId, const std::optional<std::string>& error) override;
    void statusesReceived(const std::optional<std::string>& requestId) override;
    void userInfoReceived(const std::optional<std::vector<UserRecord>>& users,
                          const std::optional<std::string>& requestId) override;
    void receivedJSON(const std::optional<std::string>& data, const std::optional<std::string>& requestId) override;

    std::shared_ptr<TwitterClient> twitterEngine;

private:
    void later(std::function<void()> work);
    void onAuthenticated(const std::string& userName);
    void onRequestSucceeded(const std::optional<std::string>& requestId);
    void onRequestFailed(const std::optional<std::string>& requestId, const std::optional<std::string>& error);
    void onUserInfo(const std::optional<std::vector<UserRecord>>& users);
    void onJSON(const std::optional<std::string>& data, const std::optional<std::string>& requestId);

    bool isLoggedIn = false;
    bool isVerifyTokenRequest = false;
    bool m_shown = false;
    std::string m_cursor = "-1";
};

std::shared_ptr<TwitteriOSCVSocialLib> twitterCreate();
void twitterLogin();
void twitterLogout();
bool twitterIsLoggedIn();
bool twitterQueryProfile();
bool twitterQueryFriendIds();
bool twitterGetUserData(const std::vector<std::string>& ids);
/// Posts the message, with " #Corvanti. App Store: <link>" when there is a link; an empty message fails.
void twitterPublishMessage(const std::string& message, const std::string& link);
/// The bytes of `data` and a closing zero byte; empty for no data.
void copyDataBytes(std::vector<char>& out, const std::optional<std::string>& data);

}  // namespace sociallib

#pragma once

#include <json/value.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace sociallib
{

/// What the Sina Weibo client tells its delegate. Calls may come on any thread.
class SinaWeiboClientDelegate
{
public:
    virtual ~SinaWeiboClientDelegate() = default;
    virtual void sinaweiboDidLogIn() = 0;
    virtual void sinaweiboLogInDidCancel() = 0;
    virtual void sinaweiboLogInDidFail(const std::optional<std::string>& error) = 0;
    virtual void sinaweiboDidLogOut() = 0;
    virtual void sinaweiboAccessTokenInvalidOrExpired(const std::optional<std::string>& error) = 0;
};

/// The Sina Weibo client: its log-in, its log-in values and its REST requests. The desktop has none; a program or
/// a test installs one.
class SinaWeiboClient
{
public:
    struct RestError
    {
        std::optional<std::string> description;
        std::optional<std::string> errorMsg;  ///< the user-information value "error_msg"
    };
    /// The decoded answer (object, array or none), or the failure.
    using RestHandler = std::function<void(std::optional<Json::Value>, std::optional<RestError>)>;

    virtual ~SinaWeiboClient() = default;
    /// Made once, with the application's key, secret and redirect address.
    virtual void setUp(const std::string& appKey, const std::string& appSecret, const std::string& redirectUri,
                       SinaWeiboClientDelegate* delegate) = 0;
    virtual std::optional<std::string> accessToken() = 0;
    virtual int64_t expirationDate() = 0;  ///< calendar seconds
    virtual std::optional<std::string> userID() = 0;
    virtual std::optional<std::string> refreshToken() = 0;
    virtual void setLogIn(const std::string& accessToken, int64_t expirationDate, const std::string& userID) = 0;
    virtual bool isLoggedIn() = 0;
    virtual void logIn() = 0;
    virtual void logOut() = 0;
    virtual bool handleOpenURL(const std::string& url) = 0;
    virtual void applicationDidBecomeActive() = 0;
    virtual void request(const std::string& path, const std::map<std::string, std::string>& parameters,
                         const std::string& method, RestHandler done) = 0;
};

void setSinaWeiboClient(std::shared_ptr<SinaWeiboClient> client);
std::shared_ptr<SinaWeiboClient> getSinaWeiboClient();

}  // namespace sociallib

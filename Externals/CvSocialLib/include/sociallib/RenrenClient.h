#pragma once

#include <json/value.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace sociallib
{

/// What the Renren client tells its delegate. Calls may come on any thread.
class RenrenClientDelegate
{
public:
    virtual ~RenrenClientDelegate() = default;
    virtual void renrenLoginSucceeded() = 0;
    virtual void renrenLoginCancelled() = 0;
    virtual void renrenLoginFailed(const std::optional<std::string>& error) = 0;
    virtual void renrenShareSucceeded() = 0;
    virtual void renrenShareCancelled() = 0;
};

/// The Renren client: its connection, its current user, its screens and its API calls. The desktop has none; a
/// program or a test installs one.
class RenrenClient
{
public:
    struct User
    {
        std::string id;
        std::string name;
        std::string largePictureUrl;
        std::string smallPictureUrl;
    };
    struct ApiError
    {
        std::optional<std::string> description;
        std::optional<std::string> errorMsg;
    };
    /// The decoded answer (possibly none), or the failure.
    using ApiHandler = std::function<void(std::optional<Json::Value>, std::optional<ApiError>)>;

    virtual ~RenrenClient() = default;
    virtual void setUp(const std::string& apiKey, const std::string& secretKey, const std::string& appId,
                       RenrenClientDelegate* delegate) = 0;
    virtual bool isLoggedIn() = 0;
    virtual std::optional<std::string> accessToken() = 0;
    virtual std::optional<User> currentUser() = 0;
    virtual void logout() = 0;
    virtual void showLogin(const std::string& scope) = 0;
    virtual void showShare(const std::string& url, const std::string& title, const std::string& comment,
                           const std::string& thumbnailUrl, const std::string& description) = 0;
    /// An API call: "method" names it.
    virtual void call(const std::map<std::string, std::string>& parameters, ApiHandler done) = 0;
};

void setRenrenClient(std::shared_ptr<RenrenClient> client);
std::shared_ptr<RenrenClient> getRenrenClient();

}  // namespace sociallib

#pragma once

#include <json/value.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace sociallib
{

/// The Kakao client: its shared authentication, the local user and the story-posting view. Completions may come
/// on any thread. The desktop has none; a program or a test installs one.
class KakaoClient
{
public:
    /// The error's localised description, when it has one.
    using ErrorText = std::optional<std::string>;
    using AnswerHandler = std::function<void(std::optional<Json::Value>, bool failed, ErrorText)>;
    using DoneHandler = std::function<void(bool success, ErrorText)>;

    virtual ~KakaoClient() = default;

    /// Makes a new shared authentication object; `changed` hears every change of its tokens.
    virtual void setUpAuthentication(const std::string& clientId, const std::string& clientSecret,
                                     const std::string& redirectUrl, std::function<void()> changed) = 0;
    virtual bool hasAuthentication() = 0;
    virtual bool isAuthenticated() = 0;
    virtual std::optional<std::string> accessToken() = 0;
    virtual std::optional<std::string> refreshToken() = 0;
    /// The log-in; `done` gets the error, none on success.
    virtual void login(std::function<void(bool failed, ErrorText)> done) = 0;
    virtual bool handleOpenURL(const std::string& url) = 0;

    virtual bool hasLocalUser() = 0;
    virtual void loadProfile(AnswerHandler done) = 0;
    virtual void loadFriends(AnswerHandler done) = 0;
    virtual void logoutUser(DoneHandler done) = 0;
    virtual void sendLinkMessage(const std::string& receiverId, const std::string& message, DoneHandler done) = 0;

    virtual bool hasStoryPosting() = 0;
    virtual void showStoryView(const std::optional<std::string>& image, const Json::Value& metaInfo,
                               DoneHandler done) = 0;
};

void setKakaoClient(std::shared_ptr<KakaoClient> client);
std::shared_ptr<KakaoClient> getKakaoClient();

}  // namespace sociallib

#pragma once

#include "sociallib/KakaoClient.h"
#include "sociallib/SNSRequestState.h"

#include <memory>
#include <optional>
#include <string>
#include <thread>

namespace sociallib
{

/// The Kakao side: the shared authentication and its token mirror, the player's profile and friends, story posts
/// and invitations. Every answer goes to the request that asked for it, on the library's thread.
class KakaoCVSocialLib : public std::enable_shared_from_this<KakaoCVSocialLib>
{
public:
    static constexpr const char* kErrorPrefix = "Kakao error: ";

    KakaoCVSocialLib();
    ~KakaoCVSocialLib();
    void initWithClientID(const std::string& clientId, const std::string& clientSecret);

    bool isAuthenticated();
    void login();
    void logout();
    bool handleOpenUrl(const std::string& url);
    void kakaoAuthenticationDidChangeWithNotification();

    void loadUserId();
    void loadUserName();
    void loadUserAvatar();
    void loadUserData();
    void loadFriends(int32_t friendsType);
    void loadFriendsWithIds(const std::string& joinedIds);
    void loadFriendsData(int32_t friendsType);
    void doStoryPost(const std::string& pictureUrl);
    void sendGameRequestToFriends(const std::string& receiverId, const std::string& message);

    /// Status 2 or 4 for the request `requestId`, its text untouched.
    static void authSucceded(SNSRequestState& request, bool succeeded);
    static void logoutSucceeded(SNSRequestState& request, bool succeeded);

    std::optional<std::string> accessToken;
    std::optional<std::string> refreshToken;

private:
    enum class ProfileAnswer
    {
        UserId,
        UserName,
        UserAvatar,
        UserData,
    };
    enum class FriendsAnswer
    {
        Ids,
        UserData,
        FriendsData,
    };
    void loadProfileFor(ProfileAnswer kind);
    void loadFriendsFor(FriendsAnswer kind, int32_t friendsType, const std::string& joinedIds);
    /// The current request, or none after failing it when the client has no local user.
    SNSRequestState* currentWithLocalUser();

    std::shared_ptr<KakaoClient> m_client;
    std::thread m_fetch;  ///< a picture fetch beside the game
};

}  // namespace sociallib

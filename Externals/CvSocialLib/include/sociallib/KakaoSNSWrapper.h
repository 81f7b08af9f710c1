/*
 * Routes the library's request slots to one KakaoCVSocialLib component, so Kakao is driven through
 * the same SNSWrapperBase interface as the other networks. Slots that are not overridden keep the
 * base's defaults: the country, another user's avatar and the app id end as done with an empty
 * text, while likes and photo posts fail as not supported.
 */
#pragma once

#include "sociallib/SNSWrapperBase.h"

#include <memory>

namespace sociallib
{

// Declaring the class is enough for a shared_ptr member; code that calls into the component needs
// KakaoCVSocialLib.h.
class KakaoCVSocialLib;

/// The Kakao network (15), over the Kakao client.
class KakaoSNSWrapper : public SNSWrapperBase
{
public:
    void init(SNSRequestState& state) override;
    void getUid(SNSRequestState& state) override;
    void getFriends(SNSRequestState& state) override;
    void getFriendsData(SNSRequestState& state) override;
    void getUserData(SNSRequestState& state) override;
    void getUserNames(SNSRequestState& state) override;
    void getName(SNSRequestState& state) override;
    void getAvatar(SNSRequestState& state) override;
    void postMessageToWall(SNSRequestState& state) override;
    void postMessageToWallWithoutDialog(SNSRequestState& state) override;
    void postMessageToFriendsWall(SNSRequestState& state) override;
    void sendGameRequestToFriends(SNSRequestState& state) override;
    void login(SNSRequestState& state) override;
    void logout(SNSRequestState& state) override;
    void getScore(SNSRequestState& state) override;
    void getAppScores(SNSRequestState& state) override;
    void updateScore(SNSRequestState& state) override;
    void deleteScore(SNSRequestState& state) override;
    bool isLoggedIn() override;
    void onResume() override {}
    bool handleOpenUrl(const std::string& url) override;
    std::string getAccessToken() override;
    std::string getSessionToken() override;

    // Has to stay a shared_ptr: the component derives from enable_shared_from_this, which works
    // only under shared ownership.
    std::shared_ptr<KakaoCVSocialLib> m_component;  ///< null until `init`; each `init` makes a new one
};

}  // namespace sociallib

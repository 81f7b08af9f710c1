/*
 * Serves one network's social requests. The void overrides take the request's state by reference
 * and return nothing, so an outcome has to travel through that state, while the log-in check, the
 * URL hand-off and the two token getters answer by return value. The class declares no data
 * members, so it remembers nothing itself between calls.
 */
#pragma once

#include "sociallib/SNSWrapperBase.h"

namespace sociallib
{

/// The Sina Weibo network (10), over the Sina Weibo client.
class SinaWeiboSNSWrapper : public SNSWrapperBase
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
    void getAppId(SNSRequestState& state) override;
    void likeApplication(SNSRequestState& state) override;
    void postMessageToWall(SNSRequestState& state) override;
    void postMessageToWallWithoutDialog(SNSRequestState& state) override;
    void postMessageToFriendsWall(SNSRequestState& state) override;
    void sendGameRequestToFriends(SNSRequestState& state) override;
    void login(SNSRequestState& state) override;
    void logout(SNSRequestState& state) override;
    void unlockAchievement(SNSRequestState& state) override;
    bool isLoggedIn() override;
    bool handleOpenUrl(const std::string& url) override;
    // Returned by value: a string the caller keeps does not follow a later log-in or log-out.
    std::string getAccessToken() override;
    std::string getSessionToken() override;
};

}  // namespace sociallib

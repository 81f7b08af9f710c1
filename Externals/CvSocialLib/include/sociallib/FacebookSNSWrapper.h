/*
 * Translates the queue's Facebook requests into calls on the shared Facebook library object.
 * `ClientSNSInterface::update` hands over one request at a time on the game thread, and the slot
 * returns before the network has answered. Answers find their request again by its id, so one that
 * arrives after the request has ended is dropped. The class declares no data of its own; session
 * and pending-permission state live in `FacebookiOSCVSocialLib`.
 */
#pragma once

#include "sociallib/SNSWrapperBase.h"

namespace sociallib
{

/// The Facebook network (4). Each slot checks the log-in where Facebook needs it, reads the parameters and hands
/// the work to `FacebookiOSCVSocialLib`; the answer comes in a later update.
class FacebookSNSWrapper : public SNSWrapperBase
{
public:
    void init(SNSRequestState& state) override;
    void getUid(SNSRequestState& state) override;
    void getFriends(SNSRequestState& state) override;
    void getFriendsData(SNSRequestState& state) override;
    void hasPermission(SNSRequestState& state) override;
    void requestPermissions(SNSRequestState& state) override;
    void getUserData(SNSRequestState& state) override;
    void getUserNames(SNSRequestState& state) override;
    void getName(SNSRequestState& state) override;
    void getAvatar(SNSRequestState& state) override;
    void getAppId(SNSRequestState& state) override;
    void likeApplication(SNSRequestState& state) override;
    void likeObject(SNSRequestState& state) override;
    void reserved18(SNSRequestState& state) override;
    void postMessageToWall(SNSRequestState& state) override;
    void postMessageToWallWithoutDialog(SNSRequestState& state) override;
    void postPhotoToWall(SNSRequestState& state) override;
    void postMessageToFriendsWall(SNSRequestState& state) override;
    void postMessageToFriendsWallWithoutDialog(SNSRequestState& state) override;
    void postOpenGraphAction(SNSRequestState& state) override;
    void sendGameRequestToFriends(SNSRequestState& state) override;
    void login(SNSRequestState& state) override;
    void logout(SNSRequestState& state) override;
    void unlockAchievement(SNSRequestState& state) override;
    void getAppData(SNSRequestState& state) override;
    void getScore(SNSRequestState& state) override;
    void getAppScores(SNSRequestState& state) override;
    // Changing a score is a publish operation: it waits for "publish_actions", which is asked for
    // once when missing, so the request can stay in progress over several exchanges.
    void updateScore(SNSRequestState& state) override;
    void deleteScore(SNSRequestState& state) override;
    void getUserAchievements(SNSRequestState& state) override;
    // Answers directly with a bool instead of through a queued request, as does `handleOpenUrl`.
    bool isLoggedIn() override;
    // Deliberately empty: a resume triggers no Facebook work through this wrapper.
    void onResume() override {}
    bool handleOpenUrl(const std::string& url) override;
    std::string getAccessToken() override;
    std::string getSessionToken() override;
    void resetAchievement(SNSRequestState& state) override;
};

}  // namespace sociallib

/*
 * Lets the request queue reach VK through the common wrapper interface: the queue calls each
 * request function through a member pointer of the base class, and the override here takes over.
 * The request state carries the parameters in and the result out, which is why these functions
 * return nothing.
 */
#pragma once

#include "sociallib/SNSWrapperBase.h"

namespace sociallib
{

/// The VK network (12): its requests go to `VKCVSocialLib`, the log-in to the VK log-in screen.
class VkSNSWrapper : public SNSWrapperBase
{
public:
    void init(SNSRequestState& state) override;
    void getUid(SNSRequestState& state) override;
    void getFriends(SNSRequestState& state) override;
    void getFriendsData(SNSRequestState& state) override;
    void getUserData(SNSRequestState& state) override;
    void getUserNames(SNSRequestState& state) override;
    void getName(SNSRequestState& state) override;
    void getCountry(SNSRequestState& state) override;
    void getAvatar(SNSRequestState& state) override;
    void getAppId(SNSRequestState& state) override;
    void postMessageToWall(SNSRequestState& state) override;
    void postMessageToWallWithoutDialog(SNSRequestState& state) override;
    void postMessageToFriendsWall(SNSRequestState& state) override;
    void postMessageToFriendsWallWithoutDialog(SNSRequestState& state) override;
    void uploadPhotoToWall(SNSRequestState& state) override;
    void login(SNSRequestState& state) override;
    void logout(SNSRequestState& state) override;
    bool isLoggedIn() override;
    // ClientSNSInterface::update calls this at every update, before it hands over a request, so
    // slow work here delays the whole queue.
    void prepare() override;
    void onResume() override {}
    std::string getAccessToken() override;
    /// The VK wrapper's own extra operation: not supported.
    virtual void reportError(SNSRequestState& state);
};

}  // namespace sociallib

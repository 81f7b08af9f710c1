/*
 * Serves one network's requests through the state passed by reference; only the log-in check
 * answers by return value. Requests not overridden here, such as getFriendsData, fall to the base
 * class.
 */
#pragma once

#include "sociallib/SNSWrapperBase.h"

namespace sociallib
{

/// The Twitter network (7), over the Twitter OAuth client.
class TwitterSNSWrapper : public SNSWrapperBase
{
public:
    // Unsigned, like a container's size(): subtracting a larger count wraps, so 100 - 101 gives a
    // huge value, not -1.
    static constexpr size_t kMaxUserNames = 100;

    void init(SNSRequestState& state) override;
    void getUid(SNSRequestState& state) override;
    void getFriends(SNSRequestState& state) override;
    void getUserData(SNSRequestState& state) override;
    void getUserNames(SNSRequestState& state) override;
    void getName(SNSRequestState& state) override;
    void getAvatar(SNSRequestState& state) override;
    void getAppId(SNSRequestState& state) override;
    void likeApplication(SNSRequestState& state) override;
    void postMessageToWall(SNSRequestState& state) override;
    void postMessageToWallWithoutDialog(SNSRequestState& state) override;
    void login(SNSRequestState& state) override;
    void logout(SNSRequestState& state) override;
    bool isLoggedIn() override;
};

}  // namespace sociallib

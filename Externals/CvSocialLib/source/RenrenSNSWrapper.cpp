#include "sociallib/RenrenSNSWrapper.h"

#include "sociallib/ClientSNSInterface.h"
#include "sociallib/RenreniOSCVSocialLib.h"

#include <cstdio>

namespace sociallib
{

namespace
{

void Trace(const char* operation)
{
    std::printf("renren %s\n", operation);
}

std::vector<std::string> Ids(SNSRequestState& state)
{
    state.getParamInt();
    return state.readStringList();
}

/// The five texts of a wall post: message, link, name, picture address, description.
std::array<std::string, 5> WallPost(SNSRequestState& state)
{
    state.getParamInt();
    std::array<std::string, 5> texts;
    for (std::string& text : texts)
    {
        text = state.readString();
    }
    return texts;
}

}  // namespace

void RenrenSNSWrapper::init(SNSRequestState& state)
{
    renrenCreateComponent();
    ClientSNSInterface::getInstance()->setInitialized(CLIENT_SNS_RENREN);
    state.finish();
}

void RenrenSNSWrapper::getUid(SNSRequestState& state)
{
    Trace("getUid");
    if (ensureLoggedIn(state))
        renrenGetUid();
}

void RenrenSNSWrapper::getFriends(SNSRequestState& state)
{
    Trace("getFriends");
    if (!ensureLoggedIn(state))
        return;
    int32_t kind = 2;
    if (state.requestType == SNS_REQUEST_TYPE_FRIENDS)
    {
        state.getParamInt();
        kind = state.readInt();
    }
    if (kind == 1)
        return requestNotSupported(state);
    renrenGetFriendsWithType(kind);
}

void RenrenSNSWrapper::getFriendsData(SNSRequestState& state)
{
    Trace("getFriendsData");
    if (!ensureLoggedIn(state))
        return;
    state.getParamInt();
    const int32_t kind = state.readInt();
    const int32_t page = state.readInt();
    const int32_t pageSize = state.readInt();
    if (kind != 2)
        return requestNotSupported(state);
    renrenGetFriendsData(page + 1, pageSize);
}

void RenrenSNSWrapper::getUserData(SNSRequestState& state)
{
    Trace("getUserData");
    if (!ensureLoggedIn(state))
        return;
    const std::vector<std::string> ids = Ids(state);
    if (ids.empty())
        return requestNotSupported(state);
    renrenGetUserData(ids.front());
}

void RenrenSNSWrapper::getUserNames(SNSRequestState& state)
{
    Trace("getUserNames");
    getUserData(state);
}

void RenrenSNSWrapper::getName(SNSRequestState& state)
{
    Trace("getName");
    if (ensureLoggedIn(state))
        renrenGetName();
}

void RenrenSNSWrapper::getAvatar(SNSRequestState& state)
{
    Trace("getAvatar");
    if (ensureLoggedIn(state))
        renrenGetAvatar(state.m_intData);
}

void RenrenSNSWrapper::getAppId(SNSRequestState&)
{
    Trace("getAppid");
    renrenGetAppId();
}

void RenrenSNSWrapper::likeApplication(SNSRequestState& state)
{
    Trace("likeApplication");
    state.getParamInt();
    renrenLikeObject(state.readString());
}

void RenrenSNSWrapper::postMessageToWall(SNSRequestState& state)
{
    Trace("postMessageToWall");
    if (!ensureLoggedIn(state))
        return;
    const auto texts = WallPost(state);
    state.showsUserInterface = true;
    renrenPostToWall(texts[0], texts[1], texts[2], texts[3], texts[4]);
}

void RenrenSNSWrapper::postMessageToWallWithoutDialog(SNSRequestState& state)
{
    Trace("postMessageToWallWithoutDialog");
    const auto texts = WallPost(state);
    renrenPostToWallWithoutDialog(texts[0], texts[1], texts[2], texts[3], texts[4]);
}

void RenrenSNSWrapper::postMessageToFriendsWall(SNSRequestState& state)
{
    Trace("postMessageToFriendsWall");
    requestNotSupported(state);
}

void RenrenSNSWrapper::sendGameRequestToFriends(SNSRequestState& state)
{
    Trace("sendGameRequestToFriends");
    snsNotSupported(state);
}

void RenrenSNSWrapper::login(SNSRequestState& state)
{
    state.showsUserInterface = true;
    renrenLogin();
}

void RenrenSNSWrapper::logout(SNSRequestState& state)
{
    renrenLogout();
    state.finish();
}

void RenrenSNSWrapper::unlockAchievement(SNSRequestState& state)
{
    snsNotSupported(state);
}

bool RenrenSNSWrapper::isLoggedIn()
{
    return renrenIsLoggedIn();
}

std::string RenrenSNSWrapper::getAccessToken()
{
    return renrenGetAccessToken();
}

std::string RenrenSNSWrapper::getSessionToken()
{
    // The game signs in online with this text: it is the player's token, never the application's secret key.
    return renrenGetAccessToken();
}

}  // namespace sociallib

#include "sociallib/SinaWeiboSNSWrapper.h"

#include "sociallib/ClientSNSInterface.h"
#include "sociallib/SinaWeiboiOSCVSocialLib.h"

#include <cstdio>

namespace sociallib
{

namespace
{

void Trace(const char* operation)
{
    std::printf("weibo %s\n", operation);
}

std::string JoinedIds(SNSRequestState& state)
{
    state.getParamInt();
    state.getNextParamInt();
    std::string joined;
    for (const std::string& id : state.getNextParamStringList())
        joined += (joined.empty() ? "" : ",") + id;
    return joined;
}

}  // namespace

void SinaWeiboSNSWrapper::init(SNSRequestState& state)
{
    sinaWeiboCreateComponent();
    ClientSNSInterface::getInstance()->setInitialized(CLIENT_SNS_SINA_WEIBO);
    state.finish();
}

void SinaWeiboSNSWrapper::getUid(SNSRequestState& state)
{
    Trace("getUid");
    if (ensureLoggedIn(state))
        sinaWeiboGetMyInfo();
}

void SinaWeiboSNSWrapper::getFriends(SNSRequestState& state)
{
    Trace("getFriends");
    int32_t kind = 2;
    if (state.requestType == SNS_REQUEST_TYPE_FRIENDS)
    {
        state.getParamInt();
        kind = state.readInt();
    }
    state.m_intData = kind;
    if (!ensureLoggedIn(state))
        return;
    if (kind != 2)
        return requestNotSupported(state);  // other kinds, too, end here rather than wait
    sinaWeiboGetFriends();
}

void SinaWeiboSNSWrapper::getFriendsData(SNSRequestState& state)
{
    Trace("getFriendsData");
    state.getParamInt();
    const int32_t kind = state.readInt();
    const int32_t page = state.readInt();
    const int32_t pageSize = state.readInt();
    state.m_intData = kind;
    if (!ensureLoggedIn(state))
        return;
    if (kind != 2)
        return requestNotSupported(state);
    sinaWeiboGetFriendsData(page, pageSize);
}

void SinaWeiboSNSWrapper::getUserData(SNSRequestState& state)
{
    Trace("getUserData");
    if (ensureLoggedIn(state))
        sinaWeiboGetUserData(JoinedIds(state));
}

void SinaWeiboSNSWrapper::getUserNames(SNSRequestState& state)
{
    Trace("getUserNames");
    if (ensureLoggedIn(state))
        sinaWeiboGetUserData(JoinedIds(state));
}

void SinaWeiboSNSWrapper::getName(SNSRequestState& state)
{
    Trace("getName");
    if (ensureLoggedIn(state))
        sinaWeiboGetMyInfo();
}

void SinaWeiboSNSWrapper::getAvatar(SNSRequestState& state)
{
    Trace("getAvatar");
    if (ensureLoggedIn(state))
        sinaWeiboGetAvatar(state.m_intData);
}

void SinaWeiboSNSWrapper::getAppId(SNSRequestState&)
{
    Trace("getAppid");
    sinaWeiboGetAppId();
}

void SinaWeiboSNSWrapper::likeApplication(SNSRequestState& state)
{
    Trace("likeApplication");
    requestNotSupported(state);
}

void SinaWeiboSNSWrapper::postMessageToWall(SNSRequestState& state)
{
    Trace("postMessageToWall");
    requestNotSupported(state);
}

void SinaWeiboSNSWrapper::postMessageToWallWithoutDialog(SNSRequestState& state)
{
    Trace("postMessageToWallWithoutDialog");
    if (!ensureLoggedIn(state))
        return;
    state.getParamInt();
    std::string texts[5];
    for (std::string& text : texts)
    {
        text = state.readString();
    }
    sinaWeiboPostToWallWithoutDialog(texts[0], texts[1], texts[2], texts[3], texts[4]);
}

void SinaWeiboSNSWrapper::postMessageToFriendsWall(SNSRequestState& state)
{
    Trace("postMessageToFriendsWall");
    requestNotSupported(state);
}

void SinaWeiboSNSWrapper::sendGameRequestToFriends(SNSRequestState& state)
{
    Trace("sendGameRequestToFriends");
    requestNotSupported(state);
}

void SinaWeiboSNSWrapper::login(SNSRequestState& state)
{
    state.showsUserInterface = true;
    sinaWeiboLogin();
}

void SinaWeiboSNSWrapper::logout(SNSRequestState& state)
{
    sinaWeiboLogout();
    state.status = SNS_REQUEST_STATUS_DONE;
}

void SinaWeiboSNSWrapper::unlockAchievement(SNSRequestState& state)
{
    if (ensureLoggedIn(state))
        requestNotSupported(state);
}

bool SinaWeiboSNSWrapper::isLoggedIn()
{
    return sinaWeiboIsLoggedIn();
}

bool SinaWeiboSNSWrapper::handleOpenUrl(const std::string& url)
{
    return sinaWeiboHandleOpenUrl(url);
}

std::string SinaWeiboSNSWrapper::getAccessToken()
{
    return sinaWeiboGetAccessToken();
}

std::string SinaWeiboSNSWrapper::getSessionToken()
{
    // The game signs in online with this text: it is the player's token, never the application's shared secret.
    return sinaWeiboGetAccessToken();
}

}  // namespace sociallib

/*
 * Turns generic social network requests into calls on a single KakaoCVSocialLib component, which
 * init creates and the later requests share. Parameters are pulled out of the request state in
 * sequence, so the order of the reads matters. init finishes its own request, while the supported
 * operations only start a component call and do not finish the request here. Those operations use
 * m_component without a null check and so need init to have run first; isLoggedIn, handleOpenUrl
 * and the token getters can be called before it.
 */
#include "sociallib/KakaoSNSWrapper.h"

#include "sociallib/ClientSNSInterface.h"
#include "sociallib/KakaoCVSocialLib.h"
#include "sociallib/NetworkKeys.h"

namespace sociallib
{

void KakaoSNSWrapper::init(SNSRequestState& state)
{
    // This is a copy of the keys, so an id or secret set after this point is not in what
    // initWithClientID receives.
    const NetworkKeys keys = getNetworkKeys();
    m_component = std::make_shared<KakaoCVSocialLib>();
    m_component->initWithClientID(keys.kakaoClientId, keys.kakaoClientSecret);
    ClientSNSInterface::getInstance()->setInitialized(CLIENT_SNS_KAKAO);
    state.finish();
}

void KakaoSNSWrapper::getUid(SNSRequestState&)
{
    m_component->loadUserId();
}

void KakaoSNSWrapper::getFriends(SNSRequestState& state)
{
    // The result is discarded; the value passed on comes from the readInt that follows.
    state.getParamInt();
    m_component->loadFriends(state.readInt());
}

void KakaoSNSWrapper::getFriendsData(SNSRequestState& state)
{
    state.getParamInt();
    state.m_intData = state.readInt();
    m_component->loadFriendsData(state.m_intData);
}

void KakaoSNSWrapper::getUserData(SNSRequestState& state)
{
    state.getParamInt();
    state.getNextParamInt();
    std::string joined;
    // The ids "a" and "b" become "a,b"; an empty list leaves the string empty and the load is
    // still started.
    for (const std::string& id : state.getNextParamStringList())
        joined += (joined.empty() ? "" : ",") + id;
    m_component->loadFriendsWithIds(joined);
}

void KakaoSNSWrapper::getUserNames(SNSRequestState& state)
{
    snsNotSupported(state);
}

void KakaoSNSWrapper::getName(SNSRequestState&)
{
    m_component->loadUserName();
}

void KakaoSNSWrapper::getAvatar(SNSRequestState&)
{
    m_component->loadUserAvatar();
}

void KakaoSNSWrapper::postMessageToWall(SNSRequestState& state)
{
    state.getParamInt();
    // All four strings are read in order to reach the last one, which is the only one posted.
    std::string texts[4];
    for (std::string& text : texts)
    {
        text = state.readString();
    }
    m_component->doStoryPost(texts[3]);
}

void KakaoSNSWrapper::postMessageToWallWithoutDialog(SNSRequestState& state)
{
    requestNotSupported(state);
}

void KakaoSNSWrapper::postMessageToFriendsWall(SNSRequestState& state)
{
    snsNotSupported(state);
}

void KakaoSNSWrapper::sendGameRequestToFriends(SNSRequestState& state)
{
    state.getParamInt();
    const std::vector<std::string> receivers = state.readStringList();
    const std::string message = state.readString();
    // Only the first receiver is used; an empty list passes an empty receiver instead of calling
    // front() on nothing.
    m_component->sendGameRequestToFriends(receivers.empty() ? std::string() : receivers.front(), message);
}

void KakaoSNSWrapper::login(SNSRequestState& state)
{
    state.showsUserInterface = true;
    m_component->login();
}

void KakaoSNSWrapper::logout(SNSRequestState&)
{
    m_component->logout();
}

void KakaoSNSWrapper::getScore(SNSRequestState& state)
{
    snsNotSupported(state);
}

void KakaoSNSWrapper::getAppScores(SNSRequestState& state)
{
    snsNotSupported(state);
}

void KakaoSNSWrapper::updateScore(SNSRequestState& state)
{
    snsNotSupported(state);
}

void KakaoSNSWrapper::deleteScore(SNSRequestState& state)
{
    snsNotSupported(state);
}

bool KakaoSNSWrapper::isLoggedIn()
{
    return m_component && m_component->isAuthenticated();
}

bool KakaoSNSWrapper::handleOpenUrl(const std::string& url)
{
    return m_component && m_component->handleOpenUrl(url);
}

std::string KakaoSNSWrapper::getAccessToken()
{
    // An empty string means either that init has not run or that the component holds no token.
    return m_component ? m_component->accessToken.value_or("") : std::string();
}

std::string KakaoSNSWrapper::getSessionToken()
{
    return getAccessToken();
}

}  // namespace sociallib

#include "sociallib/TwitterSNSWrapper.h"

#include "sociallib/TwitteriOSCVSocialLib.h"

namespace sociallib
{

namespace
{

constexpr const char* kNotStarted = "Twitter iOS SNS Error: Request failed, with no error data!";

/// A request that the client did not start would wait for ever: it fails at once.
void Started(SNSRequestState& state, bool started)
{
    if (!started)
        state.fail(kNotStarted);
}

std::vector<std::string> IdList(SNSRequestState& state)
{
    state.getParamInt();
    return state.readStringList();
}

}  // namespace

void TwitterSNSWrapper::init(SNSRequestState& state)
{
    twitterCreate();
    state.finish();
}

void TwitterSNSWrapper::getUid(SNSRequestState& state)
{
    Started(state, twitterQueryProfile());
}

void TwitterSNSWrapper::getFriends(SNSRequestState& state)
{
    if (state.requestType == SNS_REQUEST_TYPE_FRIENDS)
    {
        state.getParamInt();
        if (state.readInt() != 2)
            return snsNotSupported(state);
    }
    Started(state, twitterQueryFriendIds());
}

void TwitterSNSWrapper::getUserData(SNSRequestState& state)
{
    Started(state, twitterGetUserData(IdList(state)));
}

void TwitterSNSWrapper::getUserNames(SNSRequestState& state)
{
    const std::vector<std::string> ids = IdList(state);
    if (ids.size() > kMaxUserNames)
        return state.fail("TwitterSNSWrapper ERROR: All user data requests on Twitter are capped to 100, so even for "
                          "getUserNames you will have to handle this.");
    Started(state, twitterGetUserData(ids));
}

void TwitterSNSWrapper::getName(SNSRequestState& state)
{
    Started(state, twitterQueryProfile());
}

void TwitterSNSWrapper::getAvatar(SNSRequestState& state)
{
    Started(state, twitterQueryProfile());
}

void TwitterSNSWrapper::getAppId(SNSRequestState& state)
{
    requestNotSupported(state);
}

void TwitterSNSWrapper::likeApplication(SNSRequestState& state)
{
    requestNotSupported(state);
}

void TwitterSNSWrapper::postMessageToWall(SNSRequestState& state)
{
    state.getParamInt();
    std::string texts[5];
    for (std::string& text : texts)
    {
        text = state.readString();
    }
    twitterPublishMessage(texts[0], texts[1]);
}

void TwitterSNSWrapper::postMessageToWallWithoutDialog(SNSRequestState& state)
{
    postMessageToWall(state);
}

void TwitterSNSWrapper::login(SNSRequestState& state)
{
    state.showsUserInterface = true;
    twitterLogin();
}

void TwitterSNSWrapper::logout(SNSRequestState&)
{
    twitterLogout();
}

bool TwitterSNSWrapper::isLoggedIn()
{
    return twitterIsLoggedIn();
}

}  // namespace sociallib

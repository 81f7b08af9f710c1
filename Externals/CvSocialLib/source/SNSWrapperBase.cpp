#include "sociallib/SNSWrapperBase.h"

namespace sociallib
{

#define SOCIALLIB_NOT_SUPPORTED(slot)                                                                                  \
    void SNSWrapperBase::slot(SNSRequestState& state)                                                                  \
    {                                                                                                                  \
        requestNotSupported(state);                                                                                    \
    }
#define SOCIALLIB_EMPTY_TEXT(slot)                                                                                     \
    void SNSWrapperBase::slot(SNSRequestState& state)                                                                  \
    {                                                                                                                  \
        answerEmptyText(state);                                                                                        \
    }

SOCIALLIB_NOT_SUPPORTED(init)
SOCIALLIB_NOT_SUPPORTED(getUid)
SOCIALLIB_NOT_SUPPORTED(getFriends)
SOCIALLIB_NOT_SUPPORTED(getFriendsData)
SOCIALLIB_NOT_SUPPORTED(reserved6)
SOCIALLIB_NOT_SUPPORTED(hasPermission)
SOCIALLIB_NOT_SUPPORTED(requestPermissions)
SOCIALLIB_NOT_SUPPORTED(getUserData)
SOCIALLIB_NOT_SUPPORTED(getUserNames)
SOCIALLIB_EMPTY_TEXT(getName)
SOCIALLIB_EMPTY_TEXT(getCountry)
SOCIALLIB_EMPTY_TEXT(getAvatar)
SOCIALLIB_EMPTY_TEXT(getUserAvatar)
SOCIALLIB_EMPTY_TEXT(getAppId)
SOCIALLIB_NOT_SUPPORTED(likeApplication)
SOCIALLIB_NOT_SUPPORTED(likeObject)
SOCIALLIB_NOT_SUPPORTED(reserved18)
SOCIALLIB_NOT_SUPPORTED(postMessageToWall)
SOCIALLIB_NOT_SUPPORTED(postMessageToWallWithoutDialog)
SOCIALLIB_NOT_SUPPORTED(postPhotoToWall)
SOCIALLIB_NOT_SUPPORTED(postMessageToFriendsWall)
SOCIALLIB_NOT_SUPPORTED(postMessageToFriendsWallWithoutDialog)
SOCIALLIB_NOT_SUPPORTED(uploadPhotoToWall)
SOCIALLIB_NOT_SUPPORTED(postOpenGraphAction)
SOCIALLIB_NOT_SUPPORTED(sendGameRequestToFriends)
SOCIALLIB_NOT_SUPPORTED(login)
SOCIALLIB_NOT_SUPPORTED(logout)
SOCIALLIB_NOT_SUPPORTED(reserved29)
SOCIALLIB_NOT_SUPPORTED(sendMessageToContacts)
SOCIALLIB_NOT_SUPPORTED(issueAchievementChallenge)
SOCIALLIB_NOT_SUPPORTED(selectAchievementChallengeablePlayers)
SOCIALLIB_NOT_SUPPORTED(unlockAchievement)
SOCIALLIB_NOT_SUPPORTED(issueLeaderboardChallenge)
SOCIALLIB_NOT_SUPPORTED(selectLeaderboardChallengeablePlayers)
SOCIALLIB_NOT_SUPPORTED(reserved36)
SOCIALLIB_NOT_SUPPORTED(postLeaderboardScore)
SOCIALLIB_NOT_SUPPORTED(reserved38)
SOCIALLIB_NOT_SUPPORTED(reserved39)
SOCIALLIB_NOT_SUPPORTED(getLeaderboards)
SOCIALLIB_NOT_SUPPORTED(getAppData)
SOCIALLIB_NOT_SUPPORTED(getScore)
SOCIALLIB_NOT_SUPPORTED(getAppScores)
SOCIALLIB_NOT_SUPPORTED(updateScore)
SOCIALLIB_NOT_SUPPORTED(deleteScore)
SOCIALLIB_NOT_SUPPORTED(getUserAchievements)
SOCIALLIB_NOT_SUPPORTED(getNumberOfMatches)
SOCIALLIB_NOT_SUPPORTED(showAchievements)
SOCIALLIB_NOT_SUPPORTED(reserved55)
SOCIALLIB_NOT_SUPPORTED(incrementAchievement)
SOCIALLIB_NOT_SUPPORTED(resetAchievements)
SOCIALLIB_NOT_SUPPORTED(resetAchievement)
SOCIALLIB_NOT_SUPPORTED(showLeaderboard)
SOCIALLIB_NOT_SUPPORTED(reserved60)
SOCIALLIB_NOT_SUPPORTED(reserved61)

#undef SOCIALLIB_NOT_SUPPORTED
#undef SOCIALLIB_EMPTY_TEXT

bool SNSWrapperBase::isLoggedIn()
{
    return false;
}

void SNSWrapperBase::prepare() {}

void SNSWrapperBase::onResume() {}

bool SNSWrapperBase::handleOpenUrl(const std::string&)
{
    return false;
}

std::string SNSWrapperBase::getAccessToken()
{
    return {};
}

std::string SNSWrapperBase::getSessionToken()
{
    return {};
}

void SNSWrapperBase::noOperation(SNSRequestState&) {}

void SNSWrapperBase::answerEmptyText(SNSRequestState& state)
{
    state.resultString.clear();
    state.finish();
}

void SNSWrapperBase::requestNotSupported(SNSRequestState& state)
{
    state.fail("ERROR: " + getNetworkName(state.network) +
               " does not support request or it hasn't been implemented yet: " + getRequestTypeName(state.requestType) +
               "!\n");
}

void SNSWrapperBase::snsNotSupported(SNSRequestState& state)
{
    state.fail("ERROR: You didn't mark SNS " + getNetworkName(state.network) +
               " in snsConfig.json as being supported or Device/OS Firmware doesn't currently support it!\n");
}

void SNSWrapperBase::htmlNotSupported(SNSRequestState& state)
{
    state.fail("ERROR: " + getNetworkName(state.network) +
               " SNS doesn't support the isHtml flag for request: " + getRequestTypeName(state.requestType) + "!\n");
}

void SNSWrapperBase::userNotLoggedIn(SNSRequestState& state)
{
    state.fail("ERROR: User is not logged into " + getNetworkName(state.network) +
               " SNS so they can't make request : " + getRequestTypeName(state.requestType) + "!\n");
}

bool SNSWrapperBase::ensureLoggedIn(SNSRequestState& state)
{
    if (isLoggedIn())
        return true;
    userNotLoggedIn(state);
    return false;
}

}  // namespace sociallib

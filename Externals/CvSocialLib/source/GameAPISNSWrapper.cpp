/*
 * Gives game service wrappers their default answers: three requests are refused as unsupported,
 * and the others are only screened for a signed-in player. A request that passes the screen is
 * left untouched, so whatever carries it out and finishes it has to come after.
 */
#include "sociallib/GameAPISNSWrapper.h"

#include "sociallib/ClientSNSInterface.h"

namespace sociallib
{

void GameAPISNSWrapper::refuseSignedOut(SNSRequestState& state)
{
    if (!isLoggedIn())
        userNotLoggedIn(state);
}

void GameAPISNSWrapper::getName(SNSRequestState& state)
{
    requestNotSupported(state);
}

void GameAPISNSWrapper::getAvatar(SNSRequestState& state)
{
    requestNotSupported(state);
}

void GameAPISNSWrapper::getAppId(SNSRequestState& state)
{
    requestNotSupported(state);
}

void GameAPISNSWrapper::unlockAchievement(SNSRequestState& state)
{
    refuseSignedOut(state);
}

void GameAPISNSWrapper::postLeaderboardScore(SNSRequestState& state)
{
    refuseSignedOut(state);
}

void GameAPISNSWrapper::showAchievements(SNSRequestState& state)
{
    refuseSignedOut(state);
}

void GameAPISNSWrapper::incrementAchievement(SNSRequestState& state)
{
    refuseSignedOut(state);
}

void GameAPISNSWrapper::resetAchievements(SNSRequestState& state)
{
    refuseSignedOut(state);
}

void GameAPISNSWrapper::showLeaderboard(SNSRequestState& state)
{
    refuseSignedOut(state);
}

void GameAPISNSWrapper::reserved60(SNSRequestState& state)
{
    refuseSignedOut(state);
}

bool GameAPISNSWrapper::isLoggedIn()
{
    return false;
}

// Coming back to the game while a Facebook log-in is still open fails that request, so it does not
// stay open. The first check has to come before current is read, as current is used without a null
// test.
void GameAPISNSWrapper::onResume()
{
    ClientSNSInterface* facade = ClientSNSInterface::getInstance();
    if (!facade->isCurrentActiveRequest(CLIENT_SNS_FACEBOOK, SNS_REQUEST_TYPE_LOGIN))
        return;
    SNSRequestState* current = facade->getCurrentActiveRequestState();
    if (current->status != SNS_REQUEST_STATUS_DONE)
        current->fail("Facebook iOS SNS ERROR: User bypassed login with multi-tasking.\n");
}

}  // namespace sociallib

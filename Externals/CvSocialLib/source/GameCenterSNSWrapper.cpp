#include "sociallib/GameCenterSNSWrapper.h"

#include "sociallib/ClientSNSInterface.h"
#include "sociallib/GameCenterCVSocialLib.h"

namespace sociallib
{

namespace
{

constexpr const char* kNotAuthenticated = "GameCenterSNSWrapper ERROR: Player is not authenticated!\n";

std::string JoinedIds(const std::vector<std::string>& ids)
{
    std::string text;
    for (const std::string& id : ids)
        text += (text.empty() ? "" : ",") + id;
    return text;
}

/// Lists go to the platform as one text joined with ',' and come back split again.
std::vector<std::string> AsPlatformList(const std::vector<std::string>& ids)
{
    std::vector<std::string> split;
    const std::string joined = JoinedIds(ids);
    size_t start = 0;
    while (!joined.empty() && start <= joined.size())
    {
        const size_t comma = joined.find(',', start);
        split.push_back(joined.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
    return split;
}

GameCenterCVSocialLib* Lib()
{
    return GameCenterCVSocialLib::instance().get();
}

}  // namespace

bool GameCenterSNSWrapper::isLoginModalPresented()
{
    const GameCenterCVSocialLib* lib = Lib();
    return lib && lib->gameCenterCVSocialLib_isLoginModalPresented();
}

bool GameCenterSNSWrapper::checkSignedIn(SNSRequestState& state)
{
    if (isLoggedIn())
        return true;
    state.fail(kNotAuthenticated);
    return false;
}

void GameCenterSNSWrapper::init(SNSRequestState& state)
{
    const std::shared_ptr<GameCenterClient> client = getGameCenterClient();
    if (!client)
        return snsNotSupported(state);
    GameCenterCVSocialLib::init(client)->authenticateLocalPlayer();
    ClientSNSInterface::getInstance()->setInitialized(CLIENT_SNS_GAME_CENTER);
}

void GameCenterSNSWrapper::getUid(SNSRequestState& state)
{
    if (checkSignedIn(state))
        Lib()->gameCenterCVSocialLib_getUid(state);
}

void GameCenterSNSWrapper::getFriends(SNSRequestState& state)
{
    int32_t filter = 2;
    if (state.requestType == SNS_REQUEST_TYPE_FRIENDS || state.requestType == SNS_REQUEST_TYPE_FRIENDS_DATA)
    {
        state.getParamInt();
        filter = state.readInt();
    }
    if (filter != 2)
        return snsNotSupported(state);
    if (checkSignedIn(state))
        Lib()->gameCenterCVSocialLib_getFriends(state);
}

void GameCenterSNSWrapper::getFriendsData(SNSRequestState& state)
{
    getFriends(state);
}

void GameCenterSNSWrapper::getUserData(SNSRequestState& state)
{
    GameCenterCVSocialLib* lib = Lib();
    if (!lib)
        return checkSignedIn(state), void();
    state.getParamInt();
    lib->gameCenterCVSocialLib_getUserData(state, AsPlatformList(state.readStringList()));
}

void GameCenterSNSWrapper::getUserNames(SNSRequestState& state)
{
    getUserData(state);
}

void GameCenterSNSWrapper::getName(SNSRequestState& state)
{
    if (checkSignedIn(state))
        Lib()->gameCenterCVSocialLib_getName(state);
}

void GameCenterSNSWrapper::getAvatar(SNSRequestState& state)
{
    if (checkSignedIn(state))
        Lib()->gameCenterCVSocialLib_getAvatar(state, state.m_intData != SNS_AVATAR_SMALL ? 1 : 0);
}

void GameCenterSNSWrapper::getUserAvatar(SNSRequestState& state)
{
    if (!checkSignedIn(state))
        return;
    state.getParamInt();
    Lib()->gameCenterCVSocialLib_getUserAvatar(state, state.readString());
}

void GameCenterSNSWrapper::getAppId(SNSRequestState& state)
{
    requestNotSupported(state);
}

void GameCenterSNSWrapper::likeApplication(SNSRequestState& state)
{
    requestNotSupported(state);
}

void GameCenterSNSWrapper::postMessageToWall(SNSRequestState& state)
{
    requestNotSupported(state);
}

void GameCenterSNSWrapper::login(SNSRequestState& state)
{
    GameCenterCVSocialLib* lib = Lib();
    if (!lib)
        return checkSignedIn(state), void();
    lib->authenticateLocalPlayer();
}

void GameCenterSNSWrapper::logout(SNSRequestState& state)
{
    requestNotSupported(state);
}

void GameCenterSNSWrapper::issueAchievementChallenge(SNSRequestState& state)
{
    GameCenterCVSocialLib* lib = Lib();
    if (!lib)
        return checkSignedIn(state), void();
    state.getParamInt();
    const std::string identifier = state.readString();
    const std::vector<std::string> players = AsPlatformList(state.readStringList());
    const std::string message = state.readString();
    lib->gameCenterCVSocialLib_issueAchievementChallenge(state, identifier, players, message);
}

void GameCenterSNSWrapper::selectAchievementChallengeablePlayers(SNSRequestState& state)
{
    GameCenterCVSocialLib* lib = Lib();
    if (!lib)
        return checkSignedIn(state), void();
    state.getParamInt();
    const std::string identifier = state.readString();
    lib->gameCenterCVSocialLib_selectAchievementChallengeablePlayers(state, identifier,
                                                                     AsPlatformList(state.readStringList()));
}

void GameCenterSNSWrapper::unlockAchievement(SNSRequestState& state)
{
    GameCenterCVSocialLib* lib = Lib();
    if (!lib)
        return checkSignedIn(state), void();
    state.getParamInt();
    lib->gameCenterCVSocialLib_gotAchievement(state, state.readString());
}

void GameCenterSNSWrapper::issueLeaderboardChallenge(SNSRequestState& state)
{
    if (!checkSignedIn(state))
        return;
    state.getParamInt();
    const std::string category = state.readString();
    const std::vector<std::string> players = AsPlatformList(state.readStringList());
    const std::string message = state.readString();
    Lib()->issueLeaderboardChallenge(state, category, players, message);
}

void GameCenterSNSWrapper::selectLeaderboardChallengeablePlayers(SNSRequestState& state)
{
    if (!checkSignedIn(state))
        return;
    state.getParamInt();
    Lib()->selectLeaderboardChallengeablePlayers(state, state.readString());
}

void GameCenterSNSWrapper::postLeaderboardScore(SNSRequestState& state)
{
    if (!checkSignedIn(state))
        return;
    state.getParamInt();
    const std::string category = state.readString();
    const int32_t score = state.readInt();
    const bool isDefault = state.readBool();
    const int32_t context = state.readInt();
    Lib()->reportScore(state, category, score, isDefault, context);
}

void GameCenterSNSWrapper::getLeaderboards(SNSRequestState& state)
{
    if (checkSignedIn(state))
        Lib()->loadLeaderboards(state);
}

void GameCenterSNSWrapper::getNumberOfMatches(SNSRequestState& state)
{
    if (checkSignedIn(state))
        Lib()->getNumberOfMatches(state);
}

bool GameCenterSNSWrapper::isLoggedIn()
{
    const GameCenterCVSocialLib* lib = Lib();
    return lib && lib->gameCenterCVSocialLib_isLoggedIn();
}

std::string GameCenterSNSWrapper::getAccessToken()
{
    const GameCenterCVSocialLib* lib = Lib();
    return lib ? lib->getAccessToken().value_or("") : std::string();
}

std::string GameCenterSNSWrapper::getSessionToken()
{
    return getAccessToken();
}

void GameCenterSNSWrapper::showAchievements(SNSRequestState& state)
{
    if (!checkSignedIn(state))
        return;
    Lib()->showAchievements();
    state.finish();
}

void GameCenterSNSWrapper::incrementAchievement(SNSRequestState& state)
{
    if (!ensureLoggedIn(state))
        return;
    state.getParamInt();
    const std::string identifier = state.readString();
    Lib()->gameCenterCVSocialLib_incrementAchievement(state, identifier, state.readInt());
}

void GameCenterSNSWrapper::resetAchievements(SNSRequestState& state)
{
    if (ensureLoggedIn(state))
        Lib()->gameCenterCVSocialLib_resetAchievements(state);
}

void GameCenterSNSWrapper::showLeaderboard(SNSRequestState& state)
{
    if (!checkSignedIn(state))
        return;
    state.getParamInt();
    Lib()->gameCenterCVSocialLib_showLeaderboardByID(state.readString());
    state.finish();
}

}  // namespace sociallib

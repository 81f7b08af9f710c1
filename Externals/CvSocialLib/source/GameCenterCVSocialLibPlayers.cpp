/*
 * Carries out the player, friend, achievement, score and leaderboard requests of the Game Center
 * session. The asynchronous ones follow one path: refuse what can be refused at once, remember the
 * request's id, call the client, and fill and end the request inside complete when the answer
 * comes. Where an answer needs the instance, it is reached through a weak pointer.
 * gameCenterCVSocialLib_getUserData fills otherPlayers, which gameCenterCVSocialLib_getUserAvatar
 * depends on, and achievementsDictionary holds the percentages that increments start from.
 */
#include "sociallib/GameCenterCVSocialLib.h"

#include "sociallib/ClientSNSInterface.h"

#include "host/Log.h"

namespace sociallib
{

namespace
{

constexpr const char* kLogSource = "sociallib";
constexpr const char* kNotAuthenticated = "GameCenterSNSWrapper ERROR: Player is not authenticated!\n";
constexpr const char* kNoAchievement = "Game Center error: user couldn't find/create this achievement";
constexpr const char* kLocalPlayerNull = "GameCenter error: localPlayer is null";
constexpr const char* kScoresError = "GameCenter error from loadScoresWithCompletionHandler: ";

// line is used as the format, so it has to hold one %s for the description.
void LogError(const char* line, const GameCenterError& error)
{
    host::LogFormat(host::LogLevel::Debug, kLogSource, line, error.description.value_or("").c_str());
}

}  // namespace

// Answers at once from the local player. Without one the request ends in error with no text set
// here.
void GameCenterCVSocialLib::gameCenterCVSocialLib_getUid(SNSRequestState& state)
{
    if (const std::optional<std::string> id = m_client->localPlayerID())
    {
        state.resultString = *id;
        state.finish();
    }
    else
        state.status = SNS_REQUEST_STATUS_ERROR;
}

void GameCenterCVSocialLib::gameCenterCVSocialLib_getName(SNSRequestState& state)
{
    if (const std::optional<std::string> alias = m_client->localPlayerAlias())
    {
        state.resultString = *alias;
        state.finish();
    }
    else
        state.status = SNS_REQUEST_STATUS_ERROR;
}

// Shared by both avatar requests. Only the pointer to logLine is captured, so it must be a literal
// or other text that outlives the answer. photo and error are references and are copied into the
// completion, which runs later.
void GameCenterCVSocialLib::onPhoto(int32_t requestId, const std::optional<std::vector<uint8_t>>& photo,
                                    const std::optional<GameCenterError>& error, const char* logLine)
{
    complete(requestId, [photo, error, logLine](SNSRequestState& state) {
        if (error)
        {
            LogError(logLine, *error);
            return setError(*error, &state);
        }
        // An answer with no picture and no error would otherwise leave the request open.
        if (!photo || photo->empty())
        {
            host::Log(host::LogLevel::Debug, kLogSource,
                      "GameCenterCVSocialLib.onGetAvatar:ERROR: UIImagePNGRepresentation returns null");
            return state.fail("Game Center error: UIImagePNGRepresentation returns null.");
        }
        state.resultData.clear();
        state.resultData.write(photo->data(), static_cast<int32_t>(photo->size()));
        state.finish();
    });
}

// Any sizeFlag other than 0 is passed on as 1, so 2 and -1 mean the same. Only the id goes into
// the callback, since state may be gone by the time the photo arrives.
void GameCenterCVSocialLib::gameCenterCVSocialLib_getAvatar(SNSRequestState& state, int32_t sizeFlag)
{
    if (!isSystemVersionAtLeast(5, 0))
        return sendError("getAvatar isn't supported on iOS less than 5.0", &state);
    if (!m_client->hasLocalPlayer() || !m_client->isAuthenticated())
        return state.fail(kNotAuthenticated);
    const int32_t id = state.id;
    m_client->loadPhoto(m_client->localPlayerID().value_or(""), sizeFlag != 0 ? 1 : 0,
                        [id](std::optional<std::vector<uint8_t>> photo, std::optional<GameCenterError> error) {
                            onPhoto(id, photo, error, "GameCenterCVSocialLib.onGetAvatar:ERROR: %s");
                        });
}

// Works only for players that an earlier gameCenterCVSocialLib_getUserData answer put in
// otherPlayers; the id is looked up there before the client is asked. True means a load was sent
// and its answer will end the request; false means the request was failed here.
bool GameCenterCVSocialLib::gameCenterCVSocialLib_getUserAvatar(SNSRequestState& state, const std::string& playerID)
{
    bool asked = false;
    if (!isSystemVersionAtLeast(5, 0))
        sendError("getUserAvatar isn't supported on iOS less than 5.0", &state);
    else if (!playerID.empty() && otherPlayers.contains(playerID))
    {
        const int32_t id = state.id;
        m_client->loadPhoto(playerID, 1,
                            [id](std::optional<std::vector<uint8_t>> photo, std::optional<GameCenterError> error) {
                                onPhoto(id, photo, error, "GameCenterCVSocialLib onGetUserAvatar:ERROR: %s");
                            });
        asked = true;
    }
    if (!asked)
        state.fail("Error: you should call getUserData before trying to get a user's avatar");
    return asked;
}

// A friends data request gets a map from id to fields, and the name is the id itself because this
// call brings nothing else: friend A gives A with name A. Other types get a plain list. The list
// is replaced in both cases, and having no friends is a success.
void GameCenterCVSocialLib::gameCenterCVSocialLib_getFriends(SNSRequestState& state)
{
    if (!m_client->hasLocalPlayer() || !m_client->isAuthenticated())
        return state.fail(kNotAuthenticated);
    const int32_t id = state.id;
    m_client->loadFriends([id](std::optional<std::vector<std::string>> friends, std::optional<GameCenterError> error) {
        complete(id, [friends, error](SNSRequestState& state) {
            if (error)
            {
                LogError("GameCenterCVSocialLib.onGetFriendsDataLoad:ERROR: %s", *error);
                return setError(*error, &state);  // a failed list is a failure, not an empty one
            }
            state.resultList.clear();
            state.resultUserData.clear();
            std::vector<std::string> collected;
            for (const std::string& friendID : friends.value_or(std::vector<std::string>()))
            {
                if (state.requestType == SNS_REQUEST_TYPE_FRIENDS_DATA)
                    state.resultUserData.try_emplace(friendID, std::map<std::string, std::string>{{"name", friendID}});
                else
                    collected.push_back(friendID);
            }
            state.resultList = std::move(collected);
            state.finish();
        });
    });
}

// Serves two kinds of request. A user names request wants only id and alias; the other branch
// stores more fields and remembers the players in otherPlayers, so a names request does not make
// their avatars available.
void GameCenterCVSocialLib::gameCenterCVSocialLib_getUserData(SNSRequestState& state,
                                                              const std::vector<std::string>& playerIDs)
{
    const int32_t id = state.id;
    std::weak_ptr<GameCenterCVSocialLib> weak = weak_from_this();
    m_client->loadPlayers(playerIDs, [id, weak](std::optional<std::vector<GameCenterPlayer>> players,
                                                std::optional<GameCenterError> error) {
        complete(id, [weak, players, error](SNSRequestState& state) {
            if (error)
            {
                LogError("GameCenterCVSocialLib.onGetUserDataLoad:ERROR: %s", *error);
                return setError(*error, &state);
            }
            const auto self = weak.lock();
            if (state.requestType == SNS_REQUEST_TYPE_USER_NAMES)
            {
                state.resultNames.clear();
                for (const GameCenterPlayer& player : players.value_or(std::vector<GameCenterPlayer>()))
                {
                    if (!player.playerID || !player.alias)
                    {
                        // A half-filled name map is not handed out with a failure.
                        state.resultNames.clear();
                        return state.fail("Error: no player connected");
                    }
                    state.resultNames.try_emplace(*player.playerID, *player.alias);
                }
                return state.finish();
            }
            state.resultUserData.clear();
            for (const GameCenterPlayer& player : players.value_or(std::vector<GameCenterPlayer>()))
            {
                if (!player.playerID || !player.alias)
                    return state.fail("Error: A user has a null id or alias");
                // try_emplace keeps the first entry for an id that comes twice.
                state.resultUserData.try_emplace(*player.playerID, std::map<std::string, std::string>{
                                                                       {"isFriend", player.isFriend ? "true" : "false"},
                                                                       {"id", *player.playerID},
                                                                       {"name", *player.alias}});
                // The instance is needed only for this cache; without it the request still gets
                // its data.
                if (self)
                    self->otherPlayers.try_emplace(*player.playerID, player);
            }
            state.finish();
        });
    });
}

// Belongs to no request, so a failed load is dropped and the dictionary stays as it was. Loaded
// achievements replace entries with the same identifier and leave the others in place. The change
// is posted, which keeps it on the update thread rather than the one the answer came on.
void GameCenterCVSocialLib::loadAchievements()
{
    std::weak_ptr<GameCenterCVSocialLib> weak = weak_from_this();
    ClientSNSInterface* facade = ClientSNSInterface::getInstance();
    m_client->loadAchievements([weak, facade](std::optional<std::vector<GameCenterAchievement>> achievements,
                                              std::optional<GameCenterError> error) {
        if (error || !achievements)
            return;
        facade->postToUpdateThread([weak, achievements] {
            if (const auto self = weak.lock())
                for (const GameCenterAchievement& achievement : *achievements)
                    self->achievementsDictionary[achievement.identifier] = achievement;
        });
    });
}

// Finds the entry or adds one at 0 percent. The reference points into achievementsDictionary,
// which a reset or log-out clears, so it must not be kept; callers that change the achievement
// take a copy.
GameCenterAchievement& GameCenterCVSocialLib::getAchievementForIdentifier(const std::string& identifier)
{
    auto [found, added] = achievementsDictionary.try_emplace(identifier, GameCenterAchievement{identifier, 0.0});
    return found->second;
}

// The dictionary takes the new percentage only after Game Center accepted it, so a failed report
// leaves the old value for the next increment. The achievement is captured by value to be stored
// then.
void GameCenterCVSocialLib::reportAchievement(SNSRequestState& state, const GameCenterAchievement& achievement)
{
    const int32_t id = state.id;
    std::weak_ptr<GameCenterCVSocialLib> weak = weak_from_this();
    m_client->reportAchievement(achievement, [id, weak, achievement](std::optional<GameCenterError> error) {
        complete(id, [weak, achievement, error](SNSRequestState& state) {
            const auto self = weak.lock();
            if (!self)
                return state.fail(kNoAchievement);
            if (!error)
                self->achievementsDictionary[achievement.identifier] = achievement;
            self->onReportAchievementDone(state.id, error);
        });
    });
}

void GameCenterCVSocialLib::gameCenterCVSocialLib_gotAchievement(SNSRequestState& state, const std::string& identifier)
{
    // Changed on a copy; writing through the reference would record the achievement before it was
    // accepted.
    GameCenterAchievement achievement = getAchievementForIdentifier(identifier);
    achievement.percentComplete = 100.0;
    reportAchievement(state, achievement);
}

// progress is added to the stored percentage: 40 stored and 25 given send 65. If the report fails,
// 40 stays. An unknown identifier starts from 0.
void GameCenterCVSocialLib::gameCenterCVSocialLib_incrementAchievement(SNSRequestState& state,
                                                                       const std::string& identifier, int32_t progress)
{
    GameCenterAchievement achievement = getAchievementForIdentifier(identifier);
    achievement.percentComplete += progress;
    reportAchievement(state, achievement);
}

// The local percentages are dropped before the answer comes, so they do not wait for its outcome.
// If the instance is gone by then, the request is ended directly in the completion.
void GameCenterCVSocialLib::gameCenterCVSocialLib_resetAchievements(SNSRequestState& state)
{
    achievementsDictionary.clear();
    const int32_t id = state.id;
    std::weak_ptr<GameCenterCVSocialLib> weak = weak_from_this();
    m_client->resetAchievements([id, weak](std::optional<GameCenterError> error) {
        complete(id, [weak, error](SNSRequestState& state) {
            if (const auto self = weak.lock())
                self->onReportAchievementDone(state.id, error);
            else if (error)
                setError(*error, &state);
            else
                state.finish();
        });
    });
}

// Ends both report and reset requests. The id is looked up again, and a request that is no longer
// found needs nothing.
void GameCenterCVSocialLib::onReportAchievementDone(int32_t requestId, const std::optional<GameCenterError>& error)
{
    host::Log(host::LogLevel::Debug, kLogSource, "GameCenterCVSocialLib::onReportAchievementDone!");
    SNSRequestState* state = ClientSNSInterface::getInstance()->findRequest(requestId);
    if (!state)
        return;
    if (error)
    {
        LogError("GameCenterCVSocialLib.onReportAchievementDone:ERROR: %s", *error);
        return setError(*error, state);
    }
    state->finish();
}

void GameCenterCVSocialLib::showAchievements()
{
    PresentModalViewController(GameCenterScreen::Achievements);
}

// No answer is waited for, so the request is finished right after the call, and done means only
// that the challenge was handed over. The lookup's result is not used; its effect is to add the
// identifier to the dictionary when it is new.
void GameCenterCVSocialLib::gameCenterCVSocialLib_issueAchievementChallenge(SNSRequestState& state,
                                                                            const std::string& identifier,
                                                                            const std::vector<std::string>& playerIDs,
                                                                            const std::string& message)
{
    if (!isSystemVersionAtLeast(6, 0))
        return state.fail("Game Center error: issue achievement challenge isn't supported on iOS less than 6.0");
    getAchievementForIdentifier(identifier);
    m_client->issueAchievementChallenge(identifier, playerIDs, message);
    state.finish();
}

void GameCenterCVSocialLib::gameCenterCVSocialLib_selectAchievementChallengeablePlayers(
    SNSRequestState& state, const std::string& identifier, const std::vector<std::string>& playerIDs)
{
    if (!isSystemVersionAtLeast(6, 0))
        return state.fail("Game Center error: issue achievement challenge isn't supported on iOS less than 6.0");
    getAchievementForIdentifier(identifier);
    const int32_t id = state.id;
    m_client->selectChallengeablePlayers(
        identifier, playerIDs,
        [id](std::optional<std::vector<std::string>> players, std::optional<GameCenterError> error) {
            complete(id, [players, error](SNSRequestState& state) {
                if (error)
                {
                    LogError("GameCenterCVSocialLib.onSelectChallengeablePlayers:ERROR: %s", *error);
                    return setError(*error, &state);
                }
                // No list and no error gives an empty result and still counts as done.
                state.resultList = players.value_or(std::vector<std::string>());
                state.finish();
            });
        });
}

// Score -5 goes out as -5. Context -1 goes out as 4294967295: the cast to uint32_t comes first,
// and without it the sign would fill the upper 32 bits.
void GameCenterCVSocialLib::reportScore(SNSRequestState& state, const std::string& category, int32_t score,
                                        bool isDefault, int32_t context)
{
    const int32_t id = state.id;
    // The score keeps its sign in 64 bits; the context is widened with zeros.
    m_client->reportScore(category, static_cast<int64_t>(score), static_cast<uint64_t>(static_cast<uint32_t>(context)),
                          isDefault, [id](std::optional<GameCenterError> error) {
                              complete(id, [error](SNSRequestState& state) {
                                  if (error)
                                      return setError(*error, &state);
                                  state.finish();
                              });
                          });
}

// From 6.0 the client gives whole leaderboards. Below it, categories and titles come as two lists
// that belong together by index, and the group stays empty.
void GameCenterCVSocialLib::loadLeaderboards(SNSRequestState& state)
{
    const int32_t id = state.id;
    if (isSystemVersionAtLeast(6, 0))
    {
        m_client->loadLeaderboards(
            [id](std::optional<std::vector<GameCenterLeaderboard>> boards, std::optional<GameCenterError> error) {
                complete(id, [boards, error](SNSRequestState& state) {
                    if (error)
                        return setError(*error, &state);
                    state.resultLeaderboards.clear();
                    for (const GameCenterLeaderboard& board : boards.value_or(std::vector<GameCenterLeaderboard>()))
                        state.resultLeaderboards.push_back({board.category, board.title, board.groupIdentifier});
                    state.finish();
                });
            });
        return;
    }
    m_client->loadCategories([id](std::optional<std::vector<std::string>> categories,
                                  std::optional<std::vector<std::string>> titles,
                                  std::optional<GameCenterError> error) {
        complete(id, [categories, titles, error](SNSRequestState& state) {
            if (error)
                return setError(*error, &state);
            state.resultLeaderboards.clear();
            // Both lists are needed, else the result is empty and still done. Categories set the
            // length: three categories and two titles give the third an empty title.
            if (categories && titles)
                for (size_t index = 0; index < categories->size(); ++index)
                    state.resultLeaderboards.push_back(
                        {(*categories)[index], index < titles->size() ? (*titles)[index] : std::string(), ""});
            state.finish();
        });
    });
}

// First stage of both leaderboard challenges: loads the local player's own score and hands it to
// next with the request. Failures end the request here, so next runs only with a score and has to
// see to the request's end itself. The query names one player, so the front entry is taken as that
// player's, and its value is narrowed to 32 bits.
void GameCenterCVSocialLib::queryOwnScore(SNSRequestState& state, const std::string& category,
                                          std::function<void(SNSRequestState&, int32_t)> next)
{
    const std::optional<std::string> playerID = m_client->localPlayerID();
    if (!m_client->hasLocalPlayer() || !playerID)
        return state.fail(kLocalPlayerNull);
    GameCenterScoreQuery query;
    query.category = category;
    query.playerIDs = {*playerID};
    query.timeScope = 2;
    const int32_t id = state.id;
    m_client->loadScores(
        query, [id, next](std::optional<std::vector<GameCenterScore>> scores, std::optional<GameCenterError> error) {
            complete(id, [scores, error, next](SNSRequestState& state) {
                if (error)
                {
                    state.resultString = kScoresError + error->description.value_or("");
                    state.status = SNS_REQUEST_STATUS_ERROR;
                    return;
                }
                if (!scores || scores->empty())
                {
                    state.resultString = std::string(kScoresError) + "couldn't get the user's score";
                    state.status = SNS_REQUEST_STATUS_ERROR;
                    return;
                }
                next(state, static_cast<int32_t>(scores->front().value));
            });
        });
}

// Two loads in a row under the same request id: the player's own score, then the friends' scores.
// Only friends strictly below the own score are kept, and entries without a player id are skipped.
// With an own score of 500, a friend at 300 is listed, while 500 and 700 are not.
void GameCenterCVSocialLib::selectLeaderboardChallengeablePlayers(SNSRequestState& state, const std::string& category)
{
    std::weak_ptr<GameCenterCVSocialLib> weak = weak_from_this();
    queryOwnScore(state, category, [weak, category](SNSRequestState& state, int32_t challengeScore) {
        const auto self = weak.lock();
        if (!self)
            return state.fail(kLocalPlayerNull);
        GameCenterScoreQuery friends;
        friends.category = category;
        friends.friendsOnly = true;
        const int32_t id = state.id;
        self->m_client->loadScores(
            friends, [id, weak, challengeScore](std::optional<std::vector<GameCenterScore>> scores,
                                                std::optional<GameCenterError> error) {
                complete(id, [weak, challengeScore, scores, error](SNSRequestState& state) {
                    const auto self = weak.lock();
                    // The local id is read again, since the player may have signed out between the
                    // loads; it is needed to leave the player out of the list.
                    const std::optional<std::string> local = self ? self->m_client->localPlayerID() : std::nullopt;
                    if (!local)
                    {
                        state.resultString = kLocalPlayerNull;
                        state.status = SNS_REQUEST_STATUS_ERROR;
                        return;
                    }
                    if (error)
                    {
                        LogError("GameCenterCVSocialLib.onLeaderboardChallengeablePlayers:ERROR: %s", *error);
                        return setError(*error, &state);
                    }
                    state.resultList.clear();
                    for (const GameCenterScore& score : scores.value_or(std::vector<GameCenterScore>()))
                        if (score.value < challengeScore && score.playerID && *score.playerID != *local)
                            state.resultList.push_back(*score.playerID);
                    state.finish();
                });
            });
    });
}

// The own score is fetched first, because the challenge is built from it. The version is checked
// only inside that answer, so below 6.0 a missing player or score is reported before the version
// is.
void GameCenterCVSocialLib::issueLeaderboardChallenge(SNSRequestState& state, const std::string& category,
                                                      const std::vector<std::string>& playerIDs,
                                                      const std::string& message)
{
    std::weak_ptr<GameCenterCVSocialLib> weak = weak_from_this();
    queryOwnScore(state, category, [weak, category, playerIDs, message](SNSRequestState& state, int32_t score) {
        const auto self = weak.lock();
        if (!self)
            return state.fail(kLocalPlayerNull);
        if (!isSystemVersionAtLeast(6, 0))
            return state.fail("Game Center error: issue leaderboard challenge isn't supported on iOS less than 6.0");
        self->m_client->issueScoreChallenge({self->m_client->localPlayerID(), score, category}, playerIDs, message);
        // As with achievements, done means the challenge was handed over.
        state.finish();
    });
}

// category is a std::string and so reaches the overload that marks the screen in isModalPresented.
// No request is involved.
void GameCenterCVSocialLib::gameCenterCVSocialLib_showLeaderboardByID(const std::string& category)
{
    PresentModalViewController(GameCenterScreen::Leaderboards, category);
}

}  // namespace sociallib

#pragma once

#include "sociallib/GCEncoding.h"
#include "sociallib/GameCenterClient.h"
#include "sociallib/SNSRequestState.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace sociallib
{

class ClientSNSInterface;

/// The network's side of Game Center: signs the local player in, keeps the log-in state and the access token,
/// shows Game Center's screens and answers the requests that the wrapper hands it.
///
/// Every answer of Game Center is moved to the thread that drives the social library before it is looked at; an
/// answer to a request goes to the request that asked (`ClientSNSInterface::postCompletion`), never to whichever is
/// current when it comes.
class GameCenterCVSocialLib : public GCEncodingDelegate, public std::enable_shared_from_this<GameCenterCVSocialLib>
{
public:
    /// Makes the object and makes it the global instance, replacing an earlier one.
    static std::shared_ptr<GameCenterCVSocialLib> init(std::shared_ptr<GameCenterClient> client);
    static std::shared_ptr<GameCenterCVSocialLib> instance();
    /// Forgets the global instance.
    static void reset();

    explicit GameCenterCVSocialLib(std::shared_ptr<GameCenterClient> client);
    ~GameCenterCVSocialLib() override;

    // Log-in and access token.

    void authenticateLocalPlayer();
    bool gameCenterCVSocialLib_isLoggedIn() const { return isLoggedIn; }
    bool gameCenterCVSocialLib_isLoginModalPresented() const { return isModalPresented && !isLoggedIn; }
    void onAuthenticateHandler(const std::optional<GameCenterError>& error);
    void updateAccessToken();
    const std::optional<std::string>& getAccessToken() const { return m_accessToken; }
    /// Stores the token record in the shared keychain and the player's record match.
    void storeMatchToken();
    void GKEncodingDidFinishWithResult(const std::optional<GCEncodingResult>& result) override;
    void GKEncodingDidFailWithError(const GameCenterError& error) override;
    GCEncoding& getEncoding() { return *gcEncoding; }

    // Screens.

    void PresentModalViewController(GameCenterScreen screen, const std::string& category = {});
    /// The game's own screen; leaves the modal flag as it is.
    void PresentModalViewController(GameCenterScreen screen, bool portrait);
    void DismissModalViewController(GameCenterScreen screen);
    void gameCenterViewControllerDidFinish(GameCenterScreen screen);

    // Errors: status 4, result kind 1, the description and " " + "error_msg" as the text.

    static void setError(const GameCenterError& error, SNSRequestState* request);
    void sendError(const std::string& text, SNSRequestState* request);

    // Players.

    void gameCenterCVSocialLib_getUid(SNSRequestState& state);
    void gameCenterCVSocialLib_getName(SNSRequestState& state);
    void gameCenterCVSocialLib_getAvatar(SNSRequestState& state, int32_t sizeFlag);
    bool gameCenterCVSocialLib_getUserAvatar(SNSRequestState& state, const std::string& playerID);
    void gameCenterCVSocialLib_getFriends(SNSRequestState& state);
    void gameCenterCVSocialLib_getUserData(SNSRequestState& state, const std::vector<std::string>& playerIDs);

    // Achievements.

    void loadAchievements();
    /// The stored achievement, or a new one at 0 percent.
    GameCenterAchievement& getAchievementForIdentifier(const std::string& identifier);
    void gameCenterCVSocialLib_gotAchievement(SNSRequestState& state, const std::string& identifier);
    void gameCenterCVSocialLib_incrementAchievement(SNSRequestState& state, const std::string& identifier,
                                                    int32_t progress);
    void gameCenterCVSocialLib_resetAchievements(SNSRequestState& state);
    void showAchievements();
    void gameCenterCVSocialLib_issueAchievementChallenge(SNSRequestState& state, const std::string& identifier,
                                                         const std::vector<std::string>& playerIDs,
                                                         const std::string& message);
    void gameCenterCVSocialLib_selectAchievementChallengeablePlayers(SNSRequestState& state,
                                                                     const std::string& identifier,
                                                                     const std::vector<std::string>& playerIDs);

    // Leaderboards.

    void reportScore(SNSRequestState& state, const std::string& category, int32_t score, bool isDefault,
                     int32_t context);
    void loadLeaderboards(SNSRequestState& state);
    void selectLeaderboardChallengeablePlayers(SNSRequestState& state, const std::string& category);
    void issueLeaderboardChallenge(SNSRequestState& state, const std::string& category,
                                   const std::vector<std::string>& playerIDs, const std::string& message);
    void gameCenterCVSocialLib_showLeaderboardByID(const std::string& category);
    void getNumberOfMatches(SNSRequestState& state);

    const std::optional<std::string>& getUid() const { return m_uid; }
    const std::map<std::string, GameCenterAchievement>& getAchievements() const { return achievementsDictionary; }

    static constexpr const char* kMatchDataItem = "GameCenterMatchData_";
    static constexpr const char* kMatchItem = "GameCenterMatch_";

private:
    using Completion = std::function<void(SNSRequestState&)>;
    /// Hands `completion` to the request `requestId` on the library's thread.
    static void complete(int32_t requestId, Completion completion);
    /// Runs `work` on the library's thread while this object is the global instance.
    void later(std::function<void()> work);
    void onReportAchievementDone(int32_t requestId, const std::optional<GameCenterError>& error);
    void reportAchievement(SNSRequestState& state, const GameCenterAchievement& achievement);
    static void onPhoto(int32_t requestId, const std::optional<std::vector<uint8_t>>& photo,
                        const std::optional<GameCenterError>& error, const char* logLine);
    /// The player's own score on the category, then `next` with it.
    void queryOwnScore(SNSRequestState& state, const std::string& category,
                       std::function<void(SNSRequestState&, int32_t)> next);
    std::unique_ptr<SNSRequestState> makeNetworkRequest(int32_t requestType, SNSOperation operation);

    std::shared_ptr<GameCenterClient> m_client;
    std::optional<std::string> m_accessToken;  ///< the token, without the record prefix
    std::map<std::string, GameCenterPlayer> otherPlayers;
    std::unique_ptr<GCEncoding> gcEncoding;
    std::optional<std::string> m_uid;  ///< the player last seen signed in
    bool isLoggedIn = false;
    bool isModalPresented = false;
    std::map<std::string, GameCenterAchievement> achievementsDictionary;
    int32_t m_encodingRequestId = -1;  ///< the request that the token record or the match count answers
};

}  // namespace sociallib

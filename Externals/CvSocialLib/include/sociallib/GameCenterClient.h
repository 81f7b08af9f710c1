#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace sociallib
{

/// A failure reported by Game Center, or made by the library in its form.
struct GameCenterError
{
    std::string domain;
    int code = 0;
    std::optional<std::string> description;  ///< the localised description, when it is text
    std::optional<std::string> errorMsg;     ///< the user-information value "error_msg", when it is text
};

/// A player as Game Center answers it; a missing or non-text identifier or alias is empty.
struct GameCenterPlayer
{
    std::optional<std::string> playerID;
    std::optional<std::string> alias;
    bool isFriend = false;
};

struct GameCenterAchievement
{
    std::string identifier;
    double percentComplete = 0.0;
};

struct GameCenterScore
{
    std::optional<std::string> playerID;
    int64_t value = 0;
    std::string category;
};

/// One leaderboard; a text that Game Center does not give stays empty.
struct GameCenterLeaderboard
{
    std::string category;
    std::string title;
    std::string groupIdentifier;
};

/// A score query.
struct GameCenterScoreQuery
{
    std::string category;
    std::vector<std::string> playerIDs;  ///< empty: by `friendsOnly`
    bool friendsOnly = false;            ///< player scope 1
    int timeScope = 0;                   ///< 0 today, 2 all time
    int rangeStart = 1;
    int rangeLength = 100;
};

struct GameCenterMatch
{
    std::string matchID;
    std::string currentParticipant;  ///< player identifier of the participant whose turn it is
};

/// The screens that Game Center shows over the game.
enum class GameCenterScreen
{
    Login,
    Achievements,
    Leaderboards,
    External,  ///< a screen of the game's own, handed in through `gameCenterPresentModal`
};

/// The platform's Game Center, as the network uses it. Completions may come on any thread, at once or later; the
/// network moves every one to the thread that drives the social library before it looks at it. The desktop has
/// no Game Center: tests install `FakeGameCenter`.
class GameCenterClient
{
public:
    using ErrorHandler = std::function<void(std::optional<GameCenterError>)>;
    template <typename T>
    using Handler = std::function<void(std::optional<T>, std::optional<GameCenterError>)>;

    virtual ~GameCenterClient() = default;

    // The local player.
    virtual bool hasLocalPlayer() = 0;
    virtual std::optional<std::string> localPlayerID() = 0;
    virtual std::optional<std::string> localPlayerAlias() = 0;
    virtual bool isAuthenticated() = 0;
    /// From 6.0: Game Center calls `handler` at once and on every later change of the signed-in player, with
    /// `showsLogin` when it wants its log-in screen shown, else with the outcome.
    virtual void setAuthenticateHandler(std::function<void(bool showsLogin, std::optional<GameCenterError>)>) = 0;
    /// Before 6.0: one outcome per call.
    virtual void authenticate(ErrorHandler done) = 0;

    // Players and photos. Sizes: 0 small, 1 normal; photos are PNG bytes.
    virtual void loadFriends(Handler<std::vector<std::string>> done) = 0;
    virtual void loadPhoto(const std::string& playerID, int size, Handler<std::vector<uint8_t>> done) = 0;
    virtual void loadPlayers(const std::vector<std::string>& playerIDs,
                             Handler<std::vector<GameCenterPlayer>> done) = 0;

    // Achievements.
    virtual void loadAchievements(Handler<std::vector<GameCenterAchievement>> done) = 0;
    virtual void reportAchievement(const GameCenterAchievement& achievement, ErrorHandler done) = 0;
    virtual void resetAchievements(ErrorHandler done) = 0;
    virtual void issueAchievementChallenge(const std::string& identifier, const std::vector<std::string>& playerIDs,
                                           const std::string& message) = 0;
    virtual void selectChallengeablePlayers(const std::string& identifier, const std::vector<std::string>& playerIDs,
                                            Handler<std::vector<std::string>> done) = 0;

    // Scores and leaderboards.
    virtual void reportScore(const std::string& category, int64_t value, uint64_t context, bool setDefault,
                             ErrorHandler done) = 0;
    virtual void loadScores(const GameCenterScoreQuery& query, Handler<std::vector<GameCenterScore>> done) = 0;
    virtual void issueScoreChallenge(const GameCenterScore& score, const std::vector<std::string>& playerIDs,
                                     const std::string& message) = 0;
    /// From 6.0.
    virtual void loadLeaderboards(Handler<std::vector<GameCenterLeaderboard>> done) = 0;
    /// Before 6.0: parallel lists of category identifiers and titles.
    virtual void loadCategories(
        std::function<void(std::optional<std::vector<std::string>>, std::optional<std::vector<std::string>>,
                           std::optional<GameCenterError>)>
            done) = 0;

    // Turn-based matches, where the access-token record lives.
    virtual void loadMatches(Handler<std::vector<GameCenterMatch>> done) = 0;
    virtual void findMatch(int minPlayers, int maxPlayers, Handler<GameCenterMatch> done) = 0;
    virtual void loadMatchData(const std::string& matchID, Handler<std::string> done) = 0;
    /// From 6.0.
    virtual void saveCurrentTurn(const std::string& matchID, const std::string& data, ErrorHandler done) = 0;
    /// Before 6.0.
    virtual void endTurn(const std::string& matchID, const std::string& nextParticipant, const std::string& data,
                         ErrorHandler done) = 0;
    virtual void removeMatch(const std::string& matchID, ErrorHandler done) = 0;

    // Screens. When the player closes one, Game Center calls `finished` with it.
    virtual void presentScreen(GameCenterScreen screen, const std::string& category) = 0;
    virtual void dismissScreen(GameCenterScreen screen) = 0;
    virtual void setScreenFinishedHandler(std::function<void(GameCenterScreen)> finished) = 0;
};

/// Installs the platform's Game Center, or removes it with null.
void setGameCenterClient(std::shared_ptr<GameCenterClient> client);
std::shared_ptr<GameCenterClient> getGameCenterClient();

/// True when a Game Center is installed and the system's version is 4.1 or later.
bool gameCenterIsAvailable();

/// "major.minor" compared numerically; a text that does not parse counts as 0.0.
bool isSystemVersionAtLeast(int major, int minor);

}  // namespace sociallib

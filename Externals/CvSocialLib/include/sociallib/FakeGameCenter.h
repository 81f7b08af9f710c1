#pragma once

#include "sociallib/GameCenterClient.h"

#include <map>
#include <mutex>
#include <set>
#include <thread>

namespace sociallib
{

/// A Game Center in memory, for a desktop that has none: a local player who signs in and out when told, friends,
/// players, photos, achievements, scores, leaderboards and turn-based matches. It answers at once on the caller's
/// thread, or from a worker thread of its own when told, as GameKit does. Everything it was asked to do is recorded.
class FakeGameCenter : public GameCenterClient
{
public:
    ~FakeGameCenter() override;

    // What the test sets up.

    /// The player signed in on the device; Game Center's handler learns of the change.
    void signIn(const std::string& playerID, const std::string& alias);
    void signOut();
    /// The next authentication outcome is this failure, and nobody is signed in.
    void refuseLogin(const GameCenterError& error);
    /// Whether Game Center asks for its log-in screen when nobody is signed in (the default).
    void setShowsLoginWhenSignedOut(bool shows) { m_showsLogin = shows; }
    /// A local player without an identifier.
    void dropLocalPlayerID() { m_dropPlayerID = true; }
    void addPlayer(const GameCenterPlayer& player, bool friendOfLocal);
    void setPhoto(const std::string& playerID, std::vector<uint8_t> png);
    void addScore(const GameCenterScore& score);
    void addLeaderboard(const GameCenterLeaderboard& leaderboard);
    /// Matches in the order Game Center lists them; returns the new match's id.
    std::string addMatch(const std::string& data);
    /// The next call of the named operation ("loadFriends", "loadMatches", ...) fails with this error.
    void failNext(const std::string& operation, const GameCenterError& error);
    /// Answer from a worker thread instead of the caller's.
    void setAnswersFromWorker(bool fromWorker) { m_fromWorker = fromWorker; }
    /// The player closes a screen.
    void finishScreen(GameCenterScreen screen);
    /// Waits until every worker has answered.
    void joinWorkers();

    // What the test reads back.

    std::map<std::string, std::string> matches() const;
    std::vector<GameCenterAchievement> reportedAchievements() const;
    std::map<std::string, double> achievements() const;
    struct ReportedScore
    {
        std::string category;
        int64_t value = 0;
        uint64_t context = 0;
        bool setDefault = false;
    };
    std::vector<ReportedScore> reportedScores() const;
    std::vector<std::string> issuedChallenges() const;   ///< "achievement:<id>:<players>" or "score:<category>:..."
    std::vector<GameCenterScreen> shownScreens() const;  ///< the screens up now
    int resetCount() const;
    /// "save:<match>" or "endTurn:<match>" for each record written, in order.
    std::vector<std::string> writes() const;

    // GameCenterClient

    bool hasLocalPlayer() override { return true; }
    std::optional<std::string> localPlayerID() override;
    std::optional<std::string> localPlayerAlias() override;
    bool isAuthenticated() override;
    void setAuthenticateHandler(std::function<void(bool, std::optional<GameCenterError>)> handler) override;
    void authenticate(ErrorHandler done) override;
    void loadFriends(Handler<std::vector<std::string>> done) override;
    void loadPhoto(const std::string& playerID, int size, Handler<std::vector<uint8_t>> done) override;
    void loadPlayers(const std::vector<std::string>& playerIDs, Handler<std::vector<GameCenterPlayer>> done) override;
    void loadAchievements(Handler<std::vector<GameCenterAchievement>> done) override;
    void reportAchievement(const GameCenterAchievement& achievement, ErrorHandler done) override;
    void resetAchievements(ErrorHandler done) override;
    void issueAchievementChallenge(const std::string& identifier, const std::vector<std::string>& playerIDs,
                                   const std::string& message) override;
    void selectChallengeablePlayers(const std::string& identifier, const std::vector<std::string>& playerIDs,
                                    Handler<std::vector<std::string>> done) override;
    void reportScore(const std::string& category, int64_t value, uint64_t context, bool setDefault,
                     ErrorHandler done) override;
    void loadScores(const GameCenterScoreQuery& query, Handler<std::vector<GameCenterScore>> done) override;
    void issueScoreChallenge(const GameCenterScore& score, const std::vector<std::string>& playerIDs,
                             const std::string& message) override;
    void loadLeaderboards(Handler<std::vector<GameCenterLeaderboard>> done) override;
    void loadCategories(std::function<void(std::optional<std::vector<std::string>>,
                                           std::optional<std::vector<std::string>>, std::optional<GameCenterError>)>
                            done) override;
    void loadMatches(Handler<std::vector<GameCenterMatch>> done) override;
    void findMatch(int minPlayers, int maxPlayers, Handler<GameCenterMatch> done) override;
    void loadMatchData(const std::string& matchID, Handler<std::string> done) override;
    void saveCurrentTurn(const std::string& matchID, const std::string& data, ErrorHandler done) override;
    void endTurn(const std::string& matchID, const std::string& nextParticipant, const std::string& data,
                 ErrorHandler done) override;
    void removeMatch(const std::string& matchID, ErrorHandler done) override;
    void presentScreen(GameCenterScreen screen, const std::string& category) override;
    void dismissScreen(GameCenterScreen screen) override;
    void setScreenFinishedHandler(std::function<void(GameCenterScreen)> finished) override;

private:
    /// Runs `answer` now, or on a worker.
    void answer(std::function<void()> answer);
    /// The failure queued for `operation`, taken out.
    std::optional<GameCenterError> takeFailure(const std::string& operation);
    /// Calls Game Center's handler; `mayShowLogin`: it may ask for its log-in screen rather than report.
    void tellHandler(std::optional<GameCenterError> error, bool mayShowLogin);

    mutable std::mutex m_mutex;
    std::optional<std::string> m_playerID;  ///< signed in when set
    std::string m_alias;
    bool m_showsLogin = true;
    bool m_dropPlayerID = false;
    bool m_fromWorker = false;
    std::function<void(bool, std::optional<GameCenterError>)> m_authenticateHandler;
    std::function<void(GameCenterScreen)> m_screenFinished;
    std::map<std::string, GameCenterPlayer> m_players;
    std::set<std::string> m_friends;
    std::map<std::string, std::vector<uint8_t>> m_photos;
    std::map<std::string, double> m_achievements;
    std::vector<GameCenterAchievement> m_reportedAchievements;
    std::vector<ReportedScore> m_reportedScores;
    std::vector<GameCenterScore> m_scores;
    std::vector<GameCenterLeaderboard> m_leaderboards;
    std::vector<std::pair<std::string, std::string>> m_matches;  ///< id, data, in listing order
    int m_nextMatch = 1;
    std::multimap<std::string, GameCenterError> m_failures;
    std::vector<std::string> m_challenges;
    std::vector<GameCenterScreen> m_screens;
    int m_resets = 0;
    std::vector<std::string> m_writes;
    std::vector<std::thread> m_workers;
};

}  // namespace sociallib

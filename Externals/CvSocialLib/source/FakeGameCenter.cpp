/*
 * Simulates the Game Center service in memory: players, friends, photos, scores, achievements,
 * leaderboards and turn-based matches live in members guarded by m_mutex. Seeding calls such as
 * addPlayer and failNext prepare that state, the service calls read or change it, and accessors
 * such as writes and shownScreens expose what was recorded. A service call with a completion
 * callback first takes any queued failure, then works under the lock, and finally hands its result
 * to answer with the lock released. Depending on m_fromWorker, answer runs the callback before the
 * service call returns or on a thread that joinWorkers later waits for.
 */
#include "sociallib/FakeGameCenter.h"

#include <algorithm>

namespace sociallib
{

FakeGameCenter::~FakeGameCenter()
{
    joinWorkers();
}

// Runs work at once on the calling thread, or on a new thread when m_fromWorker is set. Callers
// must not hold m_mutex here: the worker branch locks it, and in the direct branch the callback
// may call back into this object. The lambdas passed in capture their results by value, so a
// worker needs no member or local of the caller.
void FakeGameCenter::answer(std::function<void()> work)
{
    if (!m_fromWorker)
    {
        work();
        return;
    }
    std::lock_guard lock(m_mutex);
    m_workers.emplace_back(std::move(work));
}

// Moves the threads into a local list under the lock and joins them after releasing it. Joining
// with the lock held would deadlock as soon as a callback on a worker called a method that locks
// m_mutex.
void FakeGameCenter::joinWorkers()
{
    std::vector<std::thread> workers;
    {
        std::lock_guard lock(m_mutex);
        workers.swap(m_workers);
    }
    for (std::thread& worker : workers)
        worker.join();
}

// Removes and returns a queued failure for the operation, so one entry fails one call and the next
// call can succeed. The key is the text each service method passes in, for instance "loadFriends",
// so failNext has to use exactly the same spelling.
std::optional<GameCenterError> FakeGameCenter::takeFailure(const std::string& operation)
{
    std::lock_guard lock(m_mutex);
    const auto found = m_failures.find(operation);
    if (found == m_failures.end())
        return std::nullopt;
    // Copied before the erase, which invalidates the iterator and destroys the stored error.
    GameCenterError error = found->second;
    m_failures.erase(found);
    return error;
}

void FakeGameCenter::failNext(const std::string& operation, const GameCenterError& error)
{
    std::lock_guard lock(m_mutex);
    m_failures.emplace(operation, error);
}

// Reports the current log-in state to the stored handler, if one is set. The handler is copied
// under the lock and called after it is released, so it can query this object or even replace
// itself.
void FakeGameCenter::tellHandler(std::optional<GameCenterError> error, bool mayShowLogin)
{
    std::function<void(bool, std::optional<GameCenterError>)> handler;
    bool showsLogin = false;
    {
        std::lock_guard lock(m_mutex);
        handler = m_authenticateHandler;
        // The log-in screen is offered only when the caller allows it, there is no error, nobody
        // is signed in and m_showsLogin is set. So installing a handler while signed out can pass
        // true, whereas signIn, signOut and refuseLogin pass false through mayShowLogin.
        showsLogin = mayShowLogin && !error && !m_playerID && m_showsLogin;
    }
    if (handler)
        answer([handler, showsLogin, error] { handler(showsLogin, error); });
}

void FakeGameCenter::signIn(const std::string& playerID, const std::string& alias)
{
    {
        std::lock_guard lock(m_mutex);
        m_playerID = playerID;
        m_alias = alias;
    }
    tellHandler(std::nullopt, false);
}

void FakeGameCenter::signOut()
{
    {
        std::lock_guard lock(m_mutex);
        m_playerID.reset();
    }
    tellHandler(std::nullopt, false);  // a sign-out elsewhere reports the outcome; the log-in screen waits
}

// Clears the player before telling the handler, so a handler that asks isAuthenticated on
// receiving the error sees false.
void FakeGameCenter::refuseLogin(const GameCenterError& error)
{
    {
        std::lock_guard lock(m_mutex);
        m_playerID.reset();
    }
    tellHandler(error, false);
}

void FakeGameCenter::addPlayer(const GameCenterPlayer& player, bool friendOfLocal)
{
    std::lock_guard lock(m_mutex);
    // A player without an ID is stored under the empty string, the same substitute loadScores uses
    // for a score without a player.
    const std::string id = player.playerID.value_or("");
    m_players[id] = player;
    // The argument overrides whatever isFriend value the passed player carried.
    m_players[id].isFriend = friendOfLocal;
    if (friendOfLocal)
        m_friends.insert(id);
}

void FakeGameCenter::setPhoto(const std::string& playerID, std::vector<uint8_t> png)
{
    std::lock_guard lock(m_mutex);
    m_photos[playerID] = std::move(png);
}

void FakeGameCenter::addScore(const GameCenterScore& score)
{
    std::lock_guard lock(m_mutex);
    m_scores.push_back(score);
}

void FakeGameCenter::addLeaderboard(const GameCenterLeaderboard& leaderboard)
{
    std::lock_guard lock(m_mutex);
    m_leaderboards.push_back(leaderboard);
}

// Builds the ID from a counter that only goes up, so a removed match's ID is not handed out again.
// With m_nextMatch at 3 the result is "match-3" and the counter becomes 4.
std::string FakeGameCenter::addMatch(const std::string& data)
{
    std::lock_guard lock(m_mutex);
    const std::string id = "match-" + std::to_string(m_nextMatch++);
    m_matches.emplace_back(id, data);
    return id;
}

// Tells the finished handler that a screen closed, but leaves m_screens as it is; only
// dismissScreen takes an entry out of that list.
void FakeGameCenter::finishScreen(GameCenterScreen screen)
{
    std::function<void(GameCenterScreen)> finished;
    {
        std::lock_guard lock(m_mutex);
        finished = m_screenFinished;
    }
    if (finished)
        answer([finished, screen] { finished(screen); });
}

// Copies the matches into a map, so they come out in text order of their IDs rather than in
// creation order: "match-10" precedes "match-2".
std::map<std::string, std::string> FakeGameCenter::matches() const
{
    std::lock_guard lock(m_mutex);
    return {m_matches.begin(), m_matches.end()};
}

std::vector<GameCenterAchievement> FakeGameCenter::reportedAchievements() const
{
    std::lock_guard lock(m_mutex);
    return m_reportedAchievements;
}

std::map<std::string, double> FakeGameCenter::achievements() const
{
    std::lock_guard lock(m_mutex);
    return m_achievements;
}

std::vector<FakeGameCenter::ReportedScore> FakeGameCenter::reportedScores() const
{
    std::lock_guard lock(m_mutex);
    return m_reportedScores;
}

std::vector<std::string> FakeGameCenter::issuedChallenges() const
{
    std::lock_guard lock(m_mutex);
    return m_challenges;
}

std::vector<GameCenterScreen> FakeGameCenter::shownScreens() const
{
    std::lock_guard lock(m_mutex);
    return m_screens;
}

int FakeGameCenter::resetCount() const
{
    std::lock_guard lock(m_mutex);
    return m_resets;
}

std::vector<std::string> FakeGameCenter::writes() const
{
    std::lock_guard lock(m_mutex);
    return m_writes;
}

std::optional<std::string> FakeGameCenter::localPlayerID()
{
    std::lock_guard lock(m_mutex);
    // With m_dropPlayerID set the ID is withheld while isAuthenticated still answers true, which
    // lets a caller meet a signed-in player whose ID is missing.
    if (m_dropPlayerID)
        return std::nullopt;
    return m_playerID;
}

std::optional<std::string> FakeGameCenter::localPlayerAlias()
{
    std::lock_guard lock(m_mutex);
    // signOut leaves m_alias in place, so the alias is reported only while a player ID is set.
    return m_playerID ? std::optional<std::string>(m_alias) : std::nullopt;
}

bool FakeGameCenter::isAuthenticated()
{
    std::lock_guard lock(m_mutex);
    return m_playerID.has_value();
}

// Stores the handler and then reports to it immediately, without waiting for a sign-in. It shares
// the "authenticate" failure key with authenticate, so a queued failure goes to whichever of the
// two is called first.
void FakeGameCenter::setAuthenticateHandler(std::function<void(bool, std::optional<GameCenterError>)> handler)
{
    {
        std::lock_guard lock(m_mutex);
        m_authenticateHandler = std::move(handler);
    }
    tellHandler(takeFailure("authenticate"), true);
}

void FakeGameCenter::authenticate(ErrorHandler done)
{
    std::optional<GameCenterError> error = takeFailure("authenticate");
    answer([done, error] { done(error); });
}

// Shows the pattern of the load methods: the data is gathered even when a failure was taken, but
// the callback then receives nullopt together with the error. On success it receives the data and
// no error, and an empty list still counts as data.
void FakeGameCenter::loadFriends(Handler<std::vector<std::string>> done)
{
    std::optional<GameCenterError> error = takeFailure("loadFriends");
    std::vector<std::string> friends;
    {
        std::lock_guard lock(m_mutex);
        friends.assign(m_friends.begin(), m_friends.end());
    }
    answer([done, error, friends] { done(error ? std::nullopt : std::optional(friends), error); });
}

// The size argument is ignored. A player without a stored photo is not a failure: the callback
// gets neither photo nor error.
void FakeGameCenter::loadPhoto(const std::string& playerID, int, Handler<std::vector<uint8_t>> done)
{
    std::optional<GameCenterError> error = takeFailure("loadPhoto");
    std::optional<std::vector<uint8_t>> photo;
    {
        std::lock_guard lock(m_mutex);
        if (const auto found = m_photos.find(playerID); found != m_photos.end())
            photo = found->second;
    }
    answer([done, error, photo] { done(error ? std::nullopt : photo, error); });
}

// Answers in the order of the requested IDs and skips unknown ones, so the result can be shorter
// than the request and must not be matched to it by index.
void FakeGameCenter::loadPlayers(const std::vector<std::string>& playerIDs, Handler<std::vector<GameCenterPlayer>> done)
{
    std::optional<GameCenterError> error = takeFailure("loadPlayers");
    std::vector<GameCenterPlayer> players;
    {
        std::lock_guard lock(m_mutex);
        for (const std::string& id : playerIDs)
            if (const auto found = m_players.find(id); found != m_players.end())
                players.push_back(found->second);
    }
    answer([done, error, players] { done(error ? std::nullopt : std::optional(players), error); });
}

void FakeGameCenter::loadAchievements(Handler<std::vector<GameCenterAchievement>> done)
{
    std::optional<GameCenterError> error = takeFailure("loadAchievements");
    std::vector<GameCenterAchievement> achievements;
    {
        std::lock_guard lock(m_mutex);
        for (const auto& [identifier, percent] : m_achievements)
            achievements.push_back({identifier, percent});
    }
    answer([done, error, achievements] { done(error ? std::nullopt : std::optional(achievements), error); });
}

// Keeps two records: m_reportedAchievements gains every successful report, while m_achievements
// holds the last percentage per identifier. Reporting 80 and then 30 leaves two entries in the
// first and 30 in the second. A failed report touches neither.
void FakeGameCenter::reportAchievement(const GameCenterAchievement& achievement, ErrorHandler done)
{
    std::optional<GameCenterError> error = takeFailure("reportAchievement");
    if (!error)
    {
        std::lock_guard lock(m_mutex);
        m_reportedAchievements.push_back(achievement);
        m_achievements[achievement.identifier] = achievement.percentComplete;
    }
    answer([done, error] { done(error); });
}

// Clears current progress but keeps the report history, and counts only the resets that succeed.
void FakeGameCenter::resetAchievements(ErrorHandler done)
{
    std::optional<GameCenterError> error = takeFailure("resetAchievements");
    if (!error)
    {
        std::lock_guard lock(m_mutex);
        m_achievements.clear();
        ++m_resets;
    }
    answer([done, error] { done(error); });
}

namespace
{
// Puts a comma before an item once text has content, so "a" and "b" become "a,b" and an empty list
// gives an empty string.
std::string Joined(const std::vector<std::string>& items)
{
    std::string text;
    for (const std::string& item : items)
        text += (text.empty() ? "" : ",") + item;
    return text;
}
}  // namespace

void FakeGameCenter::issueAchievementChallenge(const std::string& identifier, const std::vector<std::string>& playerIDs,
                                               const std::string& message)
{
    std::lock_guard lock(m_mutex);
    // For identifier "win", players "a" and "b" and message "hi" the record reads
    // "achievement:win:a,b:hi".
    m_challenges.push_back("achievement:" + identifier + ":" + Joined(playerIDs) + ":" + message);
}

// Filters the given players down to those in m_friends, keeping their order. The first argument
// plays no part in the choice.
void FakeGameCenter::selectChallengeablePlayers(const std::string&, const std::vector<std::string>& playerIDs,
                                                Handler<std::vector<std::string>> done)
{
    std::optional<GameCenterError> error = takeFailure("selectChallengeablePlayers");
    std::vector<std::string> challengeable;
    {
        std::lock_guard lock(m_mutex);
        for (const std::string& id : playerIDs)
            if (m_friends.contains(id))
                challengeable.push_back(id);
    }
    answer([done, error, challengeable] { done(error ? std::nullopt : std::optional(challengeable), error); });
}

void FakeGameCenter::reportScore(const std::string& category, int64_t value, uint64_t context, bool setDefault,
                                 ErrorHandler done)
{
    std::optional<GameCenterError> error = takeFailure("reportScore");
    if (!error)
    {
        std::lock_guard lock(m_mutex);
        m_reportedScores.push_back({category, value, context, setDefault});
        // The score also joins the pool loadScores reads, under the current player, so a reported
        // score shows up in later queries. When nobody is signed in it is stored without a player
        // ID.
        m_scores.push_back({m_playerID, value, category});
    }
    answer([done, error] { done(error); });
}

// Filters by category and player, sorts from highest to lowest, then cuts out the requested range.
// The order matters, because the range counts ranks within the filtered and sorted list.
void FakeGameCenter::loadScores(const GameCenterScoreQuery& query, Handler<std::vector<GameCenterScore>> done)
{
    std::optional<GameCenterError> error = takeFailure("loadScores");
    std::vector<GameCenterScore> scores;
    {
        std::lock_guard lock(m_mutex);
        for (const GameCenterScore& score : m_scores)
        {
            if (score.category != query.category)
                continue;
            const std::string id = score.playerID.value_or("");
            const bool named = std::find(query.playerIDs.begin(), query.playerIDs.end(), id) != query.playerIDs.end();
            // An explicit player list takes precedence, and friendsOnly is then not consulted.
            // Without a list, friendsOnly keeps friends plus the local player, and otherwise every
            // score in the category passes.
            const bool wanted = !query.playerIDs.empty() ? named
                                : query.friendsOnly      ? (m_friends.contains(id) || id == m_playerID.value_or(""))
                                                         : true;
            if (wanted)
                scores.push_back(score);
        }
        std::sort(scores.begin(), scores.end(), [](const auto& a, const auto& b) { return a.value > b.value; });
        // rangeStart counts from 1, and anything lower is treated as 1. For the values 50, 40, 30,
        // 20 with start 2 and length 2, first is 1, so 50 is dropped and the resize below leaves
        // 40 and 30.
        const size_t first = static_cast<size_t>(std::max(query.rangeStart, 1) - 1);
        // Capping at the list size keeps the iterator in bounds: a start beyond the last score
        // empties the list instead of running past its end.
        scores.erase(scores.begin(), scores.begin() + std::min(first, scores.size()));
        if (scores.size() > static_cast<size_t>(query.rangeLength))
            scores.resize(static_cast<size_t>(query.rangeLength));
    }
    answer([done, error, scores] { done(error ? std::nullopt : std::optional(scores), error); });
}

void FakeGameCenter::issueScoreChallenge(const GameCenterScore& score, const std::vector<std::string>& playerIDs,
                                         const std::string& message)
{
    std::lock_guard lock(m_mutex);
    m_challenges.push_back("score:" + score.category + ":" + std::to_string(score.value) + ":" + Joined(playerIDs) +
                           ":" + message);
}

void FakeGameCenter::loadLeaderboards(Handler<std::vector<GameCenterLeaderboard>> done)
{
    std::optional<GameCenterError> error = takeFailure("loadLeaderboards");
    std::vector<GameCenterLeaderboard> leaderboards;
    {
        std::lock_guard lock(m_mutex);
        leaderboards = m_leaderboards;
    }
    answer([done, error, leaderboards] { done(error ? std::nullopt : std::optional(leaderboards), error); });
}

// Returns two parallel lists filled in one pass, so the category and the title at the same index
// belong to the same leaderboard. On failure both are nullopt.
void FakeGameCenter::loadCategories(
    std::function<void(std::optional<std::vector<std::string>>, std::optional<std::vector<std::string>>,
                       std::optional<GameCenterError>)>
        done)
{
    std::optional<GameCenterError> error = takeFailure("loadCategories");
    std::vector<std::string> categories;
    std::vector<std::string> titles;
    {
        std::lock_guard lock(m_mutex);
        for (const GameCenterLeaderboard& leaderboard : m_leaderboards)
        {
            categories.push_back(leaderboard.category);
            titles.push_back(leaderboard.title);
        }
    }
    answer([done, error, categories, titles] {
        if (error)
            done(std::nullopt, std::nullopt, error);
        else
            done(categories, titles, std::nullopt);
    });
}

void FakeGameCenter::loadMatches(Handler<std::vector<GameCenterMatch>> done)
{
    std::optional<GameCenterError> error = takeFailure("loadMatches");
    std::vector<GameCenterMatch> matches;
    {
        std::lock_guard lock(m_mutex);
        // Reads m_playerID directly because the lock is already held and localPlayerID would lock
        // again. Hence m_dropPlayerID has no effect here, while it does in findMatch.
        for (const auto& [id, data] : m_matches)
            matches.push_back({id, m_playerID.value_or("")});
    }
    answer([done, error, matches] { done(error ? std::nullopt : std::optional(matches), error); });
}

// Ignores both numbers and always creates a new match for the local player rather than joining a
// stored one. After a failure no match is added and no ID is used up.
void FakeGameCenter::findMatch(int, int, Handler<GameCenterMatch> done)
{
    std::optional<GameCenterError> error = takeFailure("findMatch");
    std::optional<GameCenterMatch> match;
    if (!error)
        match = GameCenterMatch{addMatch(""), localPlayerID().value_or("")};
    answer([done, error, match] { done(match, error); });
}

// An unknown match ID gives neither data nor an error, so callers have to check the data itself.
void FakeGameCenter::loadMatchData(const std::string& matchID, Handler<std::string> done)
{
    std::optional<GameCenterError> error = takeFailure("loadMatchData");
    std::optional<std::string> data;
    {
        std::lock_guard lock(m_mutex);
        for (const auto& [id, text] : m_matches)
            if (id == matchID)
                data = text;
    }
    answer([done, error, data] { done(error ? std::nullopt : data, error); });
}

void FakeGameCenter::saveCurrentTurn(const std::string& matchID, const std::string& data, ErrorHandler done)
{
    std::optional<GameCenterError> error = takeFailure("saveCurrentTurn");
    if (!error)
    {
        std::lock_guard lock(m_mutex);
        // The write is logged before the match is looked up, so saving to an unknown ID still
        // appears in writes and reports success, although no data changes.
        m_writes.push_back("save:" + matchID);
        for (auto& [id, text] : m_matches)
            if (id == matchID)
                text = data;
    }
    answer([done, error] { done(error); });
}

// Stores data just as saveCurrentTurn does and differs only in its "endTurn:" log entry. The
// second argument is unused and no turn order is kept.
void FakeGameCenter::endTurn(const std::string& matchID, const std::string&, const std::string& data, ErrorHandler done)
{
    std::optional<GameCenterError> error = takeFailure("endTurn");
    if (!error)
    {
        std::lock_guard lock(m_mutex);
        m_writes.push_back("endTurn:" + matchID);
        for (auto& [id, text] : m_matches)
            if (id == matchID)
                text = data;
    }
    answer([done, error] { done(error); });
}

// Succeeds even if no match has this ID, and adds nothing to m_writes.
void FakeGameCenter::removeMatch(const std::string& matchID, ErrorHandler done)
{
    std::optional<GameCenterError> error = takeFailure("removeMatch");
    if (!error)
    {
        std::lock_guard lock(m_mutex);
        std::erase_if(m_matches, [&](const auto& match) { return match.first == matchID; });
    }
    answer([done, error] { done(error); });
}

void FakeGameCenter::presentScreen(GameCenterScreen screen, const std::string&)
{
    std::lock_guard lock(m_mutex);
    m_screens.push_back(screen);
}

void FakeGameCenter::dismissScreen(GameCenterScreen screen)
{
    std::lock_guard lock(m_mutex);
    // Removes only the first matching entry, so a screen presented twice is still listed once
    // after one dismissal. Dismissing a screen that is not listed does nothing, and the finished
    // handler is not called.
    if (const auto found = std::find(m_screens.begin(), m_screens.end(), screen); found != m_screens.end())
        m_screens.erase(found);
}

void FakeGameCenter::setScreenFinishedHandler(std::function<void(GameCenterScreen)> finished)
{
    std::lock_guard lock(m_mutex);
    m_screenFinished = std::move(finished);
}

}  // namespace sociallib

#pragma once

#include "App/Core/LazySingleton.h"
#include "Online/CChallenge.h"

#include <boost/shared_ptr.hpp>
#include <json/value.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class CChallengeOpponent;
class ChallengeServices;
class RewardTransport;
struct OnlineReply;
struct TrackCheckpointsData;

/// Races against other players' recorded runs: the challenges that other players sent, the one being prepared or
/// raced, its opponents and reward table, and the requests to the game's web service that settle it.
///
/// Game thread only. The online services' replies reach it through the online manager's router, which hands them
/// over in its update; the web service's reply is polled by `update`. One web-service request is in flight at a
/// time: a request asked for meanwhile waits for the one before it.
class CChallengeManager : public LazySingleton<CChallengeManager>
{
public:
    /// Progress of the opponent search and the reward request. 300 and above are end states.
    enum State : int32_t
    {
        kIdle = 0,
        kSearchStarted = 100,
        kSearching = 102,
        kOpponentsFound = 103,
        kRewardsRequested = 104,
        kReady = 200,
        kRewardsFailed = 302,
        kSearchFailed = 303,
        kCancelled = 304,
    };

    /// Opponent slots of a new challenge; a revenge race gives the first to the challenger.
    static constexpr int32_t kOpponentSlots = 5;
    /// What the credential of an opponent that the game made up begins with; its index follows.
    static constexpr std::string_view kGeneratedCredential = "generated";
    /// Profiles asked of the matcher per pass.
    static constexpr int32_t kMatchLimit = 80;
    /// ms between a reply and the release of the web-service connection.
    static constexpr int32_t kShutdownDelayMs = 5000;
    /// ms before results that the service did not take are sent again.
    static constexpr int32_t kResultsRetryMs = 60000;

    CChallengeManager();
    virtual ~CChallengeManager();

    /// Where the manager reaches the game; the application installs it, tests a fake.
    static void SetServices(ChallengeServices* services);

    // Life

    /// Empties the lists, forgets the current challenge and the search.
    void reset();
    /// Also ends a running challenge race.
    void clear();
    void update(int32_t dtMs);

    // The challenge list and the current challenge

    /// A new challenge, made by the player, becomes the current one; the opponent search starts.
    void addChallenge(bool isPro);
    /// Answers a listed challenge of status 0 or 1 with a revenge race; the opponent search starts.
    void revengeChallenge(const std::string& challengeId);
    boost::shared_ptr<CChallenge> findChallengeById(const std::string& challengeId) const;
    void removeChallenge(int32_t index);
    const std::vector<boost::shared_ptr<CChallenge>>& getChallenges() const { return m_challenges; }
    /// Challenges received and not yet looked at.
    int32_t countUnviewedChallenges() const;
    /// Empty while no challenge is chosen.
    boost::shared_ptr<CChallenge> getCurrentChallenge() const { return m_currentChallenge; }
    int32_t getState() const { return m_state; }
    void cancelSearch();
    /// A new search for the current challenge, once the rewards have arrived or failed.
    void rerollOpponents();

    // The race

    /// Sets the challenge race up; false when it cannot start yet (a revenge race first reserves its revenge) or
    /// at all.
    bool startChallengeRace();
    /// Starts the race once the rewards have arrived; 1 when it started. Then asks for the real opponents'
    /// profiles and counts the started challenge.
    int32_t startRaceWhenReady();
    /// The race is over: the opponents' finish times (by racer slot; slot 0, the player, is skipped) and the
    /// player's run go into the race results, which are sent to the game's web service.
    void onChallengeRaceFinished(std::shared_ptr<TrackCheckpointsData> playerRun,
                                 const std::map<int, std::shared_ptr<TrackCheckpointsData>>& opponentRuns,
                                 int playerFinishTimeMs, const std::map<int, int>& finishTimesMs);
    /// The player quits the challenge race: its result is sent and the race is no longer active.
    void finishChallengeRace();
    bool isChallengeRaceActive() const { return m_raceActive; }
    /// Opponents without a recorded checkpoint first, then by their time at the last checkpoint.
    void sortOpponents();
    /// A random available track, never the last of the list; -1 when there are fewer than two tracks.
    int32_t pickRandomTrack() const;

    // Opponents

    int getOpponentCount() const { return static_cast<int>(m_opponents.size()); }
    /// The recorded run of the listed opponent at the index; empty outside the list or for an empty slot.
    boost::shared_ptr<TrackCheckpointsData> getOpponent(unsigned index) const;
    /// The listed opponent at the index, or a new empty one for an index outside the list.
    boost::shared_ptr<CChallengeOpponent> createOpponentRecord(int index);
    const std::vector<boost::shared_ptr<CChallengeOpponent>>& getOpponents() const { return m_opponents; }
    boost::shared_ptr<CChallengeOpponent> findOpponentByCredential(const std::string& credential) const;

    // Rewards

    /// The rating points of each finishing place of the current challenge race, first place first.
    const std::vector<float>& getRaceResults() const { return m_placePoints; }
    std::vector<float>& getRaceResults() { return m_placePoints; }
    int32_t getFirstPlacePoints() const { return m_firstPlacePoints; }
    int32_t getLastPlacePoints() const { return m_lastPlacePoints; }
    int32_t getFirstPlaceCoins() const { return m_firstPlaceCoins; }
    int32_t getLastPlaceCoins() const { return m_lastPlaceCoins; }
    const CChallengeRaceResults& getPendingResults() const { return m_raceResults; }

    // Opponent search (CChallengeManagerSearch.cpp)

    void startOpponentSearch();
    void queryMatchingProfiles(int32_t limit);
    /// The challenger's stored run, or its failure, which ends the search.
    void onRevengeDataReceived(const OnlineReply& reply);
    void applyRevengeData(const std::string& credential, const std::string& text);
    void onMatchesReceived(const std::vector<Json::Value>& matches);
    void onMatchesFailed(int32_t resultCode);
    void requestMatchedProfiles(const std::vector<Json::Value>& matches);
    void onOpponentProfilesReceived(std::vector<Json::Value> profiles);
    void onOpponentProfilesFailed(int32_t resultCode);
    void fillMissingOpponents();
    boost::shared_ptr<CChallenge> findChallengeBySender(const std::string& from, const std::string& timestamp) const;
    /// An inbox message "challenge": listed when it has an id and names a track and a car that the game knows.
    void onChallengeMessage(const Json::Value& message);
    /// An inbox message "revenge_notice": the challenge it names counts as seen.
    void onRevengeNoticeMessage(const Json::Value& message);
    /// A finished matcher, profile or stored-run read of this manager; from the online manager's router.
    void onRequestFinished(const OnlineReply& reply);

    // The game's web service (CChallengeManagerRequests.cpp)

    /// Asks for the reward table of the found opponents; 0 when started or refused.
    int32_t requestOpponents(const std::vector<boost::shared_ptr<CChallengeOpponent>>& opponents);
    /// Sends the race results; they stay (and are saved) until the service has answered them.
    int32_t sendResults();
    /// Sends the race results left from an earlier race, or an earlier run of the game.
    void sendPendingResults();
    int32_t reserveRevenge(const std::string& timestamp, const std::string& from);
    void postLeaderboardEntry();
    void handleRewardsReply(const std::string& text);
    /// True when the reply was a result: an object with a numeric "new_rating".
    bool handleResultsReply(const std::string& text);
    /// A web-service request is in flight or waiting.
    bool isRequestOpen() const { return m_openRequest != Request::None; }

    // The save file's "challenges" section

    void save(Json::Value& section) const;
    void load(const Json::Value& section);

private:
    static ChallengeServices* services();

    enum class Request : int32_t
    {
        None,
        Results,
        Rewards,
        RevengeReservation,
        LeaderboardEntry,
    };

    void pollRequest(int32_t dtMs);
    void dispatchReply(Request request, bool failed, const std::string& body);
    /// Starts a request; false when the service is unknown or the transport refused it.
    bool startRequest(Request request, const Json::Value& body);
    void sendWaitingRequests(int32_t dtMs);
    void addGeneratedOpponents(int32_t count);

    int32_t m_state = kIdle;
    std::vector<boost::shared_ptr<CChallenge>> m_challenges;  ///< ascending status once a message was added
    boost::shared_ptr<CChallenge> m_currentChallenge;
    std::vector<boost::shared_ptr<CChallengeOpponent>> m_opponents;  ///< in race-slot order
    int32_t m_searchCount = 0;                                       ///< passes that ended with free slots
    int32_t m_searchLimit = kOpponentSlots;                          ///< slots still to fill
    bool m_raceActive = false;
    bool m_revengeReserved = false;  ///< the reservation's reply, whatever it said, has arrived
    int32_t m_rewardsRequestCount = 0;
    bool m_revengeDataPending = false;  ///< the challenger's stored run is awaited; no rewards request meanwhile
    int32_t m_searchNumber = 0;         ///< tags the storage requests of the current search

    Request m_openRequest = Request::None;
    std::unique_ptr<RewardTransport> m_transport;
    int32_t m_shutdownCountdownMs = 0;  ///< ms until the transport is released; 0 when none is kept
    bool m_revengeWaiting = false;      ///< the reservation waits for the request in flight
    std::string m_revengeTimestamp;     ///< of the waiting reservation
    std::string m_revengeFrom;
    bool m_entryWaiting = false;   ///< "lb_entry" waits for the request in flight
    int32_t m_resultsRetryMs = 0;  ///< ms until pending results are sent again; 0 at once

    CChallengeRaceResults m_raceResults;
    int32_t m_firstPlacePoints = 0;
    int32_t m_lastPlacePoints = 0;
    int32_t m_firstPlaceCoins = 0;
    int32_t m_lastPlaceCoins = 0;
    bool m_allOpponentsRanked = false;  ///< the rewards reply put every opponent in class 3
    std::vector<float> m_placePoints;   ///< rating points per finishing place
    std::vector<int32_t> m_placeCoins;
    std::vector<int32_t> m_placeXP;
};

/// A generated opponent's name: one or two parts, each an adjective, a noun or a made-up word. At most 63
/// characters.
std::string MakeUpOpponentName();
/// An opening syllable and one to three further ones, cut to `room` characters.
std::string MakeUpOpponentWord(size_t room);

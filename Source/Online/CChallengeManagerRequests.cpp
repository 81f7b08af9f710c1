// The challenge manager's requests to the game's own web service: "rewards", "results", "revenge_reservation" and
// "lb_entry", one at a time over one kept connection, polled by the update.

#include "Online/CChallengeManager.h"

#include "App/Core/SharedKeys.h"
#include "Data/CarManager.h"
#include "Online/Ads/AdServices.h"
#include "Online/COnlineManager.h"
#include "Online/CSocialManager.h"
#include "Online/ChallengeServices.h"
#include "Online/GameIdentification.h"
#include "Online/GameWebService.h"
#include "Profile/Achievements/AchievementsManager.h"
#include "Profile/PlayerProfile.h"
#include "Profile/ProfileSaveManager.h"
#include "Race/Replay/CChallengeOpponent.h"
#include "cvwebtools/Json.h"

#include <cstdlib>

namespace json = cvwebtools::json;

namespace
{

constexpr int32_t kResultsSaveDelayMs = 2500;
/// ms before results that could not be sent, because the service is not known yet, are tried again.
constexpr int32_t kResultsWaitMs = 1000;
/// The text by which the game's web service takes the challenge manager's leaderboard entry: a deployment setting,
/// shared with the service.
constexpr const char* kEntryKeySetting = "SPEEDHALL_CHALLENGE_ENTRY_KEY";
constexpr const char* kDefaultEntryKey = "SH2CHALNG1";

// The environment is read on each call, and an unset variable and one set to nothing both fall
// back to the built-in text.
std::string EntryKey()
{
    const char* key = std::getenv(kEntryKeySetting);
    return key && *key ? key : kDefaultEntryKey;
}

std::string Escaped(const std::string& text)
{
    return GameWebService::EscapeText(text);
}

}  // namespace

// Does not test for a request in flight, because it would overwrite m_openRequest: the caller must
// have found it None first. False leaves m_openRequest at None, so a refused start does not hold
// up the requests that wait.
bool CChallengeManager::startRequest(Request request, const Json::Value& body)
{
    COnlineManager& online = COnlineManager::GetInstance();
    const std::string base = GameWebService::GetServiceBase(online.getGameServiceBaseUrl());
    // Checked before a transport is made, so a missing address or token costs no connection and
    // leaves the countdown of a kept one running.
    if (base.empty() || online.getAccessToken().empty())
        return false;
    if (!m_transport)
    {
        if (services())
            m_transport = services()->MakeTransport();
        if (!m_transport)
            return false;
    }
    // A request started within the countdown of the last keeps the connection.
    m_shutdownCountdownMs = 0;
    if (!m_transport->start(RewardTransport::kPost, GameWebService::GetScriptUrl(base), GameWebService::MakeBody(body)))
    {
        // A transport that refused to start is dropped, so the next attempt gets a new one from
        // the services.
        m_transport.reset();
        return false;
    }
    // Set only once the transport runs, since pollRequest takes a stopped transport with an open
    // request for a finished reply.
    m_openRequest = request;
    return true;
}

// Either hands over a finished reply or counts down to the release of the connection. The early
// return keeps this update's dtMs from being taken off the countdown that the reply has just set.
void CChallengeManager::pollRequest(int32_t dtMs)
{
    if (m_openRequest != Request::None && m_transport && !m_transport->isRunning())
    {
        const int status = m_transport->getStatus();
        std::string body;
        const bool read = m_transport->getBody(body);
        // Cleared before the reply is dispatched, so a handler sees no open request and can start
        // the next one.
        const Request request = std::exchange(m_openRequest, Request::None);
        // Must come before the dispatch: a request started by a handler sets the countdown back to
        // 0. The other way round, the countdown would run during that request and release its
        // transport under it.
        m_shutdownCountdownMs = kShutdownDelayMs;
        dispatchReply(request, status == 0 || GameWebService::IsFailure(status) || !read, body);
        return;
    }
    if (m_shutdownCountdownMs > 0)
    {
        // With updates of 16 ms, 5000 falls to 8 after 312 calls and below zero on the 313th,
        // which releases the transport.
        m_shutdownCountdownMs -= dtMs;
        if (m_shutdownCountdownMs <= 0)
        {
            m_shutdownCountdownMs = 0;
            m_transport.reset();
        }
    }
}

void CChallengeManager::dispatchReply(Request request, bool failed, const std::string& body)
{
    switch (request)
    {
    case Request::Results:
        if (!failed && handleResultsReply(body))
        {
            // Emptied before the save, so the saved profile no longer holds results that the
            // service has taken. Until then they stay pending, and sendWaitingRequests sends them
            // again after the retry delay.
            m_raceResults.reset();
            ProfileSaveManager::GetInstance().SaveCurrentProfile(true);
        }
        else
            m_resultsRetryMs = kResultsRetryMs;
        break;
    case Request::Rewards:
        if (failed)
        {
            // A search that has failed or been cancelled meanwhile (303, 304) keeps its end state.
            // Were it turned into kRewardsFailed, sendWaitingRequests could ask for its rewards
            // again.
            if (m_state < 300 || m_state == kRewardsFailed)
                m_state = kRewardsFailed;
        }
        else
            handleRewardsReply(body);
        break;
    case Request::RevengeReservation: m_revengeReserved = true; break;
    case Request::LeaderboardEntry:
    case Request::None: break;
    }
}

// Starts at most one request per call, in a fixed order of precedence: the revenge reservation,
// the rewards, the results, then the leaderboard entry. The results' retry delay runs down even
// while another request is in flight.
void CChallengeManager::sendWaitingRequests(int32_t dtMs)
{
    if (m_resultsRetryMs > 0)
        m_resultsRetryMs -= dtMs;
    if (m_openRequest != Request::None)
        return;
    if (m_revengeWaiting)
    {
        // Nothing is in flight at this point, so reserveRevenge sends at once instead of setting
        // the flag again.
        m_revengeWaiting = false;
        reserveRevenge(m_revengeTimestamp, m_revengeFrom);
        return;
    }
    // Allows two attempts per search. requestOpponents raises the count to 1 on the first; if that
    // fails, 1 still passes the test and the second attempt makes it 2, after which kRewardsFailed
    // stays.
    const bool rewardsDue = m_state == kOpponentsFound || (m_state == kRewardsFailed && m_rewardsRequestCount <= 1);
    if (rewardsDue && !m_revengeDataPending)
    {
        // Set before the call, for a repeat starts from kRewardsFailed and requestOpponents sends
        // nothing at 300 or above. handleRewardsReply also accepts a reply in this state only.
        m_state = kRewardsRequested;
        if (requestOpponents(std::vector(m_opponents)) != 0)
            m_state = kRewardsFailed;
        return;
    }
    if (m_raceResults.isPending() && !m_raceActive && m_resultsRetryMs <= 0)
    {
        sendResults();
        return;
    }
    if (m_entryWaiting)
    {
        m_entryWaiting = false;
        postLeaderboardEntry();
    }
}

// Answers 0 without sending when the search is in an end state, and -1 only when the request could
// not be started. The caller turns -1 into kRewardsFailed.
int32_t CChallengeManager::requestOpponents(const std::vector<boost::shared_ptr<CChallengeOpponent>>& opponents)
{
    if (m_state >= 300)
        return 0;
    // Counted before the start, so an attempt that the transport refuses uses up one of the two as
    // well.
    ++m_rewardsRequestCount;
    COnlineManager& online = COnlineManager::GetInstance();
    PlayerProfile& profile = GetCurrentProfile();
    Json::Value body = GameWebService::MakeRequest("rewards", online.getAccessToken());
    Json::Value& challenger = body["challenger"];
    challenger["credential"] = Escaped(online.getCredential());
    challenger["_rating"] = Json::UInt(GetLocalPlayerRating());
    challenger["_level"] = Json::UInt(profile.career.Lvl.Get());
    const CarManager& cars = CarManager::GetInstance();
    // Without a current car the id is -1, the upgrade stages are 0 and the racemod is off, so the
    // body has the same members either way.
    const PlayerProfile::CarsData* car = profile.GetCurrentCarData();
    const int32_t carId = car ? static_cast<int32_t>(car->i) : -1;
    body["car_tier"] = cars.GetCarAt(cars.GetCarIndex(carId)).m_tier;
    body["upgrades_engine"] = Json::UInt(car ? car->Upg[0] : 0);
    body["upgrades_brakes"] = Json::UInt(car ? car->Upg[1] : 0);
    body["upgrades_suspension"] = Json::UInt(car ? car->Upg[2] : 0);
    body["upgrades_gearbox"] = Json::UInt(car ? car->Upg[3] : 0);
    body["upgrades_racemod"] = car && car->IsRacemodEnabled();
    Json::Value& ratings = body["opponents"];
    // The order matters: handleRewardsReply matches the answer to m_opponents by position, so the
    // list must not be reordered while the request is open.
    for (const boost::shared_ptr<CChallengeOpponent>& opponent : opponents)
        ratings.append(opponent->GetRating());
    body["isPro"] = m_currentChallenge && m_currentChallenge->isPro;
    return startRequest(Request::Rewards, body) ? 0 : -1;
}

int32_t CChallengeManager::sendResults()
{
    if (m_openRequest != Request::None || !m_raceResults.isPending())
        return 0;
    COnlineManager& online = COnlineManager::GetInstance();
    // The record keeps no token: only this copy of it carries one.
    CChallengeRaceResults sent = m_raceResults;
    sent.client_id = GetClientId();
    sent.access_token = online.getAccessToken();
    Json::Value body(Json::objectValue);
    sent.toJson(body);
    body["handler"] = "results";
    if (!startRequest(Request::Results, body))
    {
        // Nothing was sent, so the wait is 1 s rather than the 60 s that follow a failed reply.
        // Without it each idle update would try again, and a waiting leaderboard entry would never
        // get its turn.
        m_resultsRetryMs = kResultsWaitMs;
        return -1;
    }
    return 0;
}

// Passes over the retry delay. If another request is in flight, sendResults does nothing and the
// results stay pending for sendWaitingRequests.
void CChallengeManager::sendPendingResults()
{
    if (m_raceResults.isPending())
        sendResults();
}

int32_t CChallengeManager::reserveRevenge(const std::string& timestamp, const std::string& from)
{
    if (m_openRequest != Request::None)
    {
        // There is room for one waiting reservation: a second call made while a request is in
        // flight replaces the first one's timestamp and sender.
        m_revengeWaiting = true;
        m_revengeTimestamp = timestamp;
        m_revengeFrom = from;
        return 0;
    }
    COnlineManager& online = COnlineManager::GetInstance();
    Json::Value body = GameWebService::MakeRequest("revenge_reservation", online.getAccessToken());
    body["credential"] = Escaped(online.getCredential());
    body["challengeTS"] = timestamp;
    body["challengeCred"] = from;
    if (!startRequest(Request::RevengeReservation, body))
    {
        // Whatever the reservation's fate, the revenge race may start.
        m_revengeReserved = true;
        return -1;
    }
    return 0;
}

void CChallengeManager::postLeaderboardEntry()
{
    if (m_openRequest != Request::None)
    {
        // A flag rather than a count: several calls made during one request lead to a single
        // entry.
        m_entryWaiting = true;
        return;
    }
    COnlineManager& online = COnlineManager::GetInstance();
    Json::Value body = GameWebService::MakeRequest("lb_entry", online.getAccessToken());
    body["credential"] = Escaped(online.getCredential());
    body["fazob"] = EntryKey();
    startRequest(Request::LeaderboardEntry, body);
}

void CChallengeManager::handleRewardsReply(const std::string& text)
{
    // Drops a reply that comes after the search was cancelled or while a new one is looking for
    // opponents.
    if (m_state != kRewardsRequested)
        return;
    Json::Value reply;
    if (!json::Parse(text, reply) || !reply.isObject())
    {
        m_state = kRewardsFailed;
        return;
    }
    const Json::Value& groups = json::Member(reply, "opponents");
    const Json::Value& ratings = json::Member(reply, "ratings");
    const int32_t carPower = json::AsInt(json::Member(reply, "car_power"));
    const auto playerGroup = static_cast<int32_t>(GetLocalPlayerRatingGroup());
    // Holds until an opponent of difficulty 1 or 2 is met, so it also stays true for an empty
    // list. handleResultsReply passes it to the achievements after the race.
    m_allOpponentsRanked = true;
    for (size_t i = 0; i < m_opponents.size(); ++i)
    {
        CChallengeOpponent& opponent = *m_opponents[i];
        opponent.SetRatingGroup(json::AsInt(json::Element(groups, i)));
        opponent.SetDifficulty(playerGroup, carPower);
        if (opponent.difficulty == 1 || opponent.difficulty == 2)
            m_allOpponentsRanked = false;
        std::vector<float>& list = opponent.GetRatings();
        // The list belongs to the opponent and is refilled in place; without the clear, a second
        // reply would add its points to the first one's.
        list.clear();
        for (const Json::Value& points : json::Elements(json::Element(ratings, i)))
            list.push_back(json::AsFloat(points));
    }

    // The three lists run in parallel: index 0 is the first place in each, so they are emptied and
    // filled together.
    m_placePoints.clear();
    m_placeCoins.clear();
    m_placeXP.clear();
    const Json::Value& rows = json::Member(reply, "rewards");
    const size_t rowCount = json::ArraySize(rows);
    for (size_t row = 0; row < rowCount; ++row)
    {
        const Json::Value& reward = json::Element(rows, row);
        const int32_t points = json::AsInt(json::Member(reward, "points"));
        const int32_t coins = json::AsInt(json::Member(reward, "coins"));
        m_placePoints.push_back(static_cast<float>(points));
        m_placeCoins.push_back(coins);
        m_placeXP.push_back(json::AsInt(json::Member(reward, "exp")));
        // With five rows, row 0 gives the first-place values and row 4 the last-place ones. A
        // single row counts as first place only and leaves the last-place values as they were.
        if (row == 0)
        {
            m_firstPlacePoints = points;
            m_firstPlaceCoins = coins;
        }
        else if (row + 1 == rowCount)
        {
            m_lastPlacePoints = points;
            m_lastPlaceCoins = coins;
        }
    }
    if (services())
        services()->RefreshMainMenu();
    if (m_state < 300)
        m_state = kReady;
}

// Returns false before it has changed anything, so the caller can keep the results and send them
// again without a win being counted twice.
bool CChallengeManager::handleResultsReply(const std::string& text)
{
    Json::Value reply;
    if (!json::Parse(text, reply) || !json::Member(reply, "new_rating").isNumeric())
        return false;
    const int32_t newRating = json::AsInt(json::Member(reply, "new_rating"));
    const int32_t rank = json::AsInt(json::Member(reply, "rank"));
    // Replaces the reward table's first-place coins: from here on getFirstPlaceCoins gives the
    // amount in this reply.
    m_firstPlaceCoins = json::AsInt(json::Member(reply, "win_coins"));
    AchievementsManager::GetInstance().OnChallengeResult(rank, json::AsBool(json::Member(reply, "revenge")),
                                                         m_allOpponentsRanked);
    PlayerProfile& profile = GetCurrentProfile();
    CSocialManager* social = CSocialManager::FindInstance();
    // Only a gain of at least 1 point counts as a won challenge; an unchanged or lower rating
    // posts nothing here and leaves the daily count alone.
    if (json::AsInt(json::Member(reply, "rating_change")) >= 1)
    {
        if (social)
        {
            social->postWinChallenge();
            social->postScore(newRating);
        }
        profile.stats.DailyStats.RollOver();
        ++profile.stats.DailyStats.SuccChall;
    }
    ProfileSaveManager::GetInstance().ScheduleSave(kResultsSaveDelayMs);
    COnlineManager& online = COnlineManager::GetInstance();
    // The limit comes before the cast, because -5 would otherwise turn into 4294967291 as an
    // unsigned value.
    online.setMyRating(static_cast<uint32_t>(std::max(newRating, 0)));
    const Json::Value& medals = json::Member(reply, "medalsCounts");
    online.setMyMedals(json::AsInt(json::Element(medals, 0)), json::AsInt(json::Element(medals, 1)),
                       json::AsInt(json::Element(medals, 2)), json::AsInt(json::Member(reply, "trackId")));
    online.setMyRatingGroup(json::AsInt(json::Member(reply, "new_rating_group")));
    // Sent after a lost race too, unlike postScore above, so the leaderboard also gets a rating
    // that fell.
    if (social)
        social->postGameCenterScore(SharedKeys::kRatingLeaderboard, newRating);
    return true;
}

int32_t CChallengeManager::startRaceWhenReady()
{
    // The state is tested first, so startChallengeRace is not called before the rewards are in.
    // While a revenge race still waits for its reservation this returns 0 with nothing counted,
    // and the caller can simply try again.
    if (m_state != kReady || !startChallengeRace())
        return 0;
    // The players whose runs are raced: their profiles, for the screens that show them after the race.
    std::vector<std::string> players;
    // Generated opponents are left out, since their credentials ("generated0" and so on) were made
    // up in the search and belong to no player.
    for (const boost::shared_ptr<CChallengeOpponent>& opponent : m_opponents)
        if (opponent && !opponent->GetCredential().starts_with(kGeneratedCredential))
            players.push_back(opponent->GetCredential());
    if (CSocialManager* social = CSocialManager::FindInstance(); social && !players.empty())
        social->requestProfiles(players);
    DailyStats& today = GetCurrentProfile().stats.DailyStats;
    today.RollOver();
    ++today.Chall;
    return 1;
}

/*
 * Takes an online challenge from its choice to the report of its result. addChallenge or
 * revengeChallenge sets the current challenge and starts an opponent search; startChallengeRace
 * checks everything, opens a report and passes a race setup to the services;
 * onChallengeRaceFinished completes the report and sends it. A report is pending while its
 * challenger has a credential, and a pending one holds back the next race. update drives the
 * requests and starts a reserved revenge race by itself. The challenge list and the report go
 * through save and load.
 */
#include "Online/CChallengeManager.h"

#include "Data/CarManager.h"
#include "Data/TrackList.h"
#include "Online/Ads/AdServices.h"
#include "Online/CLeaderboardManager.h"
#include "Online/COnlineManager.h"
#include "Online/CTrackingManager.h"
#include "Online/ChallengeServices.h"
#include "Profile/PlayerProfile.h"
#include "Profile/ProfileSaveManager.h"
#include "Race/Replay/CChallengeOpponent.h"
#include "Race/Replay/TrackCheckpointsData.h"
#include "cvwebtools/Json.h"

#include <algorithm>
#include <cstdlib>

namespace json = cvwebtools::json;

namespace
{

// One pointer for the whole program, not owned here. While it is null, startChallengeRace refuses
// to start.
ChallengeServices* g_services = nullptr;

constexpr size_t kRewardRoom = 10;
// Bounds the search in pickRandomTrack, which would not end if no track passed its tests.
constexpr int32_t kTrackDraws = 250;

/// Tracks that the device classes of the oldest devices cannot race: an iPod of the fourth generation (class 10)
/// and an iPhone 4 (class 3).
constexpr int32_t kOldIpodClass = 10;
constexpr int32_t kIphone4Class = 3;
constexpr int32_t kHeavyTrackA = 7714;
constexpr int32_t kHeavyTrackB = 12009;

/// The "friend_action" of each opponent of a started challenge race.
constexpr int32_t kFriendActionChallenge = 108652;

bool RejectedOnDevice(int32_t trackId)
{
    // Without services the class is 0, which matches neither device, so no track is rejected.
    const int32_t device = g_services ? g_services->GetDeviceType() : 0;
    if (device == kOldIpodClass)
        return trackId == kHeavyTrackA || trackId == kHeavyTrackB;
    if (device == kIphone4Class)
        return trackId == kHeavyTrackA;
    return false;
}

/// The cars on a track's grid: its opponents and the player.
int32_t GridSize(const CTemplateTrack& track)
{
    return track.m_defaultOpponents + 1;
}

/// The run's checkpoints; none for an opponent without a run.
const std::vector<TrackCheckpoint>& Checkpoints(const CChallengeOpponent& opponent)
{
    // Static, because a reference to it is returned. In the other case the reference points into
    // the run, so it is good only while the opponent holds that run: the local pointer ends with
    // this call.
    static const std::vector<TrackCheckpoint> kNone;
    const boost::shared_ptr<TrackCheckpointsData> run = opponent.GetCheckpointsData();
    return run ? run->checkpoints : kNone;
}

}  // namespace

CChallengeManager::CChallengeManager()
{
    reset();
}

CChallengeManager::~CChallengeManager() = default;

void CChallengeManager::SetServices(ChallengeServices* services)
{
    g_services = services;
}

ChallengeServices* CChallengeManager::services()
{
    return g_services;
}

// Leaves m_raceResults and m_raceActive alone, so a report that is still pending can be sent after
// a reset. clear() also ends the race.
void CChallengeManager::reset()
{
    m_challenges.clear();
    m_currentChallenge.reset();
    m_opponents.clear();
    m_state = kIdle;
    m_searchCount = 0;
    m_searchLimit = kOpponentSlots;
    m_revengeReserved = false;
    m_revengeDataPending = false;
    m_revengeWaiting = false;
    m_entryWaiting = false;
    m_rewardsRequestCount = 0;
    m_placePoints.clear();
    m_placeCoins.clear();
    m_placeXP.clear();
    m_placePoints.reserve(kRewardRoom);
    m_placeCoins.reserve(kRewardRoom);
    m_placeXP.reserve(kRewardRoom);
}

void CChallengeManager::clear()
{
    m_raceActive = false;
    reset();
}

void CChallengeManager::update(int32_t dtMs)
{
    // Polled first, so the revenge check below already sees what the poll changed. An ordinary
    // challenge has an empty sender and does not start from here.
    pollRequest(dtMs);
    if (m_revengeReserved && m_currentChallenge && !m_currentChallenge->from.empty())
        startRaceWhenReady();
    sendWaitingRequests(dtMs);
}

// The challenge list

void CChallengeManager::addChallenge(bool isPro)
{
    // The new challenge becomes the current one but is not put into m_challenges; its track stays
    // -1 until one is set.
    m_currentChallenge = boost::shared_ptr<CChallenge>(new CChallenge(isPro));
    startOpponentSearch();
}

void CChallengeManager::revengeChallenge(const std::string& challengeId)
{
    const boost::shared_ptr<CChallenge> challenge = findChallengeById(challengeId);
    // Only statuses 0 and 1 can be answered with a revenge; an unknown id, 2 or 3 leaves the
    // current challenge as it was.
    if (!challenge || (challenge->challenge_status != 0 && challenge->challenge_status != 1))
        return;
    m_currentChallenge = challenge;
    // The list shares this object, so its entry loses the id too: a second call with the same id
    // no longer finds it, and load drops the entry if it was saved in this form.
    challenge->reset();
    startOpponentSearch();
}

boost::shared_ptr<CChallenge> CChallengeManager::findChallengeById(const std::string& challengeId) const
{
    for (const boost::shared_ptr<CChallenge>& challenge : m_challenges)
        if (challenge->id == challengeId)
            return challenge;
    return {};
}

void CChallengeManager::removeChallenge(int32_t index)
{
    // An index outside the list is ignored. Removing the current challenge's entry does not end
    // it, as m_currentChallenge holds its own reference.
    if (index >= 0 && static_cast<size_t>(index) < m_challenges.size())
        m_challenges.erase(m_challenges.begin() + index);
}

int32_t CChallengeManager::countUnviewedChallenges() const
{
    return static_cast<int32_t>(
        std::ranges::count_if(m_challenges, [](const boost::shared_ptr<CChallenge>& c) { return !c->viewed; }));
}

void CChallengeManager::cancelSearch()
{
    // In this state rerollOpponents does nothing; it restarts a search only from kReady or
    // kRewardsFailed.
    m_state = kCancelled;
    // A reward request in flight is dropped with its connection; results and reservations are kept going.
    if (m_openRequest == Request::Rewards)
    {
        m_transport.reset();
        m_openRequest = Request::None;
    }
}

void CChallengeManager::rerollOpponents()
{
    if (m_state == kReady || m_state == kRewardsFailed)
        startOpponentSearch();
}

// The race

bool CChallengeManager::startChallengeRace()
{
    if (!m_currentChallenge || !g_services)
        return false;
    // The results of the last race go first: a new race would replace them before the service has them.
    if (m_raceResults.isPending())
    {
        sendResults();
        return false;
    }
    CChallenge& challenge = *m_currentChallenge;
    // A revenge takes two calls: the first sends the reservation and returns false, and once
    // m_revengeReserved is set, a later call gets past this block. The flag is lowered here, so
    // one reservation serves one attempt.
    if (!challenge.from.empty())
    {
        if (!m_revengeReserved)
        {
            reserveRevenge(challenge.timestamp, challenge.from);
            return false;
        }
        m_revengeReserved = false;
    }
    // The sort and the setup loop below use the opponents and their runs without checking, so one
    // missing run refuses the race.
    for (const boost::shared_ptr<CChallengeOpponent>& opponent : m_opponents)
        if (!opponent || !opponent->GetCheckpointsData())
            return false;
    // Sorted before the list is copied, so the report, the setup's cars and the finish slots all
    // count opponents in the same order.
    sortOpponents();

    // A challenge from another player names its track; one that the game does not have is refused.
    const TrackList& tracks = GetTrackList();
    const int32_t trackIndex = FindTrackIndex(tracks, challenge.track_id);
    if (trackIndex < 0)
        return false;
    const auto opponentCount = static_cast<int32_t>(m_opponents.size());
    // The player needs a place too: with m_defaultOpponents 3 the grid is 4, so 3 opponents fit
    // and 4 are refused.
    if (GridSize(tracks[static_cast<size_t>(trackIndex)]) <= opponentCount)
        return false;

    // Nothing below refuses the race, so state is changed only from here on.
    m_raceActive = true;
    PlayerProfile& profile = GetCurrentProfile();
    PlayerProfile::CarsData* car = profile.GetCurrentCarData();
    m_raceResults.reset();
    m_raceResults.challenger.credential = COnlineManager::GetInstance().getCredential();
    m_raceResults.challenger.display_name = profile.GetName();
    m_raceResults.challenger._rating = static_cast<int32_t>(GetLocalPlayerRating());
    m_raceResults.challenger.car_id = profile.GetCurrentCarId();
    // Copies pointers, not opponents: finish times set later through m_opponents show up in the
    // report as well.
    m_raceResults.opponents = m_opponents;
    if (!challenge.from.empty())
    {
        m_raceResults.revenge_opponent = challenge.from;
        m_raceResults.revenge_timestamp = challenge.timestamp;
    }
    // By now the report has its credential and a finish time of -1, so what is saved is a pending
    // report of an unfinished race. If the game is closed during the race, load brings that report
    // back.
    ProfileSaveManager::GetInstance().SaveCurrentProfile(true);

    ChallengeRaceSetup setup;
    if (car)
        car->ToCarSettings(setup.playerCar);
    setup.trackIndex = trackIndex;
    setup.opponentCount = opponentCount;
    setup.placeCoins = m_placeCoins;
    setup.placeXP = m_placeXP;
    for (const boost::shared_ptr<CChallengeOpponent>& opponent : m_opponents)
    {
        const TrackCheckpointsData::Header& header = opponent->GetCheckpointsData()->header;
        CarSettings& opponentCar = setup.opponentCars.emplace_back();
        opponentCar.carId = header.carId;
        opponentCar.racemod = header.raceMod != 0;
        opponentCar.upgrades = {header.engineStage, header.brakesStage, header.suspensionStage, header.gearboxStage};
    }
    g_services->StartChallengeRace(setup);
    if (car)
        ++car->Nm;

    // One event for each opponent. Tracking is optional, and the race has already been handed over
    // at this point.
    if (CTrackingManager* tracking = CTrackingManager::FindInstance())
        for (const boost::shared_ptr<CChallengeOpponent>& opponent : m_opponents)
        {
            Json::Value parameters(Json::objectValue);
            parameters["friend_action"] = kFriendActionChallenge;
            parameters["friend_type"] = TrackingFriendTypeOther;
            parameters["social_network"] = 0;
            parameters["friend_id"] = opponent->GetCredential();
            parameters["item_categ"] = 0;
            parameters["item_name"] = 0;
            tracking->addEvent(TrackingFriendAction, parameters);
        }
    return true;
}

void CChallengeManager::onChallengeRaceFinished(std::shared_ptr<TrackCheckpointsData> playerRun,
                                                const std::map<int, std::shared_ptr<TrackCheckpointsData>>&,
                                                int playerFinishTimeMs, const std::map<int, int>& finishTimesMs)
{
    // Opponents' slots count from 1, so a time for slot 2 goes to m_opponents[1]; slot 0 and slots
    // past the list are skipped.
    for (const auto& [slot, time] : finishTimesMs)
        if (slot >= 1 && static_cast<size_t>(slot) <= m_opponents.size())
            m_opponents[static_cast<size_t>(slot - 1)]->finishTime = time;
    m_raceActive = false;
    m_revengeReserved = false;

    m_raceResults.challenger.finish_time = playerFinishTimeMs;
    // Bridges the two kinds of shared pointer: the deleter frees nothing itself, but its captured
    // copy of playerRun keeps the run alive until the last boost pointer is gone.
    if (playerRun)
        m_raceResults.challenger.checkpoints =
            boost::shared_ptr<TrackCheckpointsData>(playerRun.get(), [playerRun](TrackCheckpointsData*) {});
    m_raceResults.isPro = m_currentChallenge && m_currentChallenge->isPro;
    m_resultsRetryMs = 0;
    sendResults();
    if (CLeaderboardManager* leaderboards = CLeaderboardManager::FindInstance())
        leaderboards->resetRequestTimers();
}

void CChallengeManager::finishChallengeRace()
{
    // Covers a race that ends without onChallengeRaceFinished, whose report still has finish time
    // -1. After a normal finish the flag is already down, so the report is not sent a second time
    // from here.
    if (m_raceActive)
        sendResults();
    m_raceActive = false;
}

void CChallengeManager::sortOpponents()
{
    std::sort(m_opponents.begin(), m_opponents.end(),
              [](const boost::shared_ptr<CChallengeOpponent>& a, const boost::shared_ptr<CChallengeOpponent>& b) {
                  const std::vector<TrackCheckpoint>& runA = Checkpoints(*a);
                  const std::vector<TrackCheckpoint>& runB = Checkpoints(*b);
                  // Opponents without checkpoints come first, then the rest by the time of their
                  // last checkpoint: 61000, none, 59000 becomes none, 59000, 61000. Two empty runs
                  // compare as equal, which std::sort needs for a consistent order.
                  if (runA.empty() || runB.empty())
                      return runA.empty() && !runB.empty();
                  return runA.back().time < runB.back().time;
              });
}

int32_t CChallengeManager::pickRandomTrack() const
{
    const TrackList& tracks = GetTrackList();
    const int32_t count = GetTrackCount(tracks);
    // Keeps the divisor below above zero: a single track would make it a modulo by 0.
    if (count < 2)
        return -1;
    int32_t trackId = -1;
    for (int32_t draw = 0; draw < kTrackDraws; ++draw)
    {
        const int32_t index = std::rand() % (count - 1);
        trackId = GetTrackIdAt(tracks, index);
        if (RejectedOnDevice(trackId))
            continue;
        if (tracks[static_cast<size_t>(index)].m_value23 == 1)
            return trackId;
    }
    // When every draw has missed, the last id drawn is returned whichever test it failed, so the
    // caller still gets a track.
    return trackId;
}

// Opponents

boost::shared_ptr<TrackCheckpointsData> CChallengeManager::getOpponent(unsigned index) const
{
    if (index >= m_opponents.size() || !m_opponents[index])
        return {};
    return m_opponents[index]->GetCheckpointsData();
}

boost::shared_ptr<CChallengeOpponent> CChallengeManager::createOpponentRecord(int index)
{
    if (index >= 0 && static_cast<size_t>(index) < m_opponents.size())
        return m_opponents[static_cast<size_t>(index)];
    // The new record is not stored in m_opponents; an index outside the list just gives the caller
    // a fresh one.
    return boost::shared_ptr<CChallengeOpponent>(new CChallengeOpponent);
}

boost::shared_ptr<CChallengeOpponent> CChallengeManager::findOpponentByCredential(const std::string& credential) const
{
    for (const boost::shared_ptr<CChallengeOpponent>& opponent : m_opponents)
        if (opponent->GetCredential() == credential)
            return opponent;
    return {};
}

// The save file

void CChallengeManager::save(Json::Value& section) const
{
    Json::Value& list = json::MakeMember(section, "ChallData");
    list = Json::Value(Json::arrayValue);
    for (const boost::shared_ptr<CChallenge>& challenge : m_challenges)
    {
        Json::Value entry(Json::objectValue);
        challenge->toJson(entry);
        list.append(entry);
    }
    // The access token is never kept: only the copy that is sent carries it.
    CChallengeRaceResults kept = m_raceResults;
    // Cleared on a copy, since the method is const and the live report may still be waiting to be
    // sent.
    kept.access_token.clear();
    kept.client_id.clear();
    kept.toJson(json::MakeMember(section, "RaceResults"));
}

void CChallengeManager::load(const Json::Value& section)
{
    m_challenges.clear();
    for (const Json::Value& entry : json::Elements(json::Member(section, "ChallData")))
    {
        auto challenge = boost::shared_ptr<CChallenge>(new CChallenge);
        challenge->fromJson(entry);
        // Entries without an id or with car_id 0 are dropped, so a list can come back shorter than
        // it was saved.
        if (!challenge->id.empty() && challenge->car_id != 0)
            m_challenges.push_back(challenge);
    }
    m_raceResults.reset();
    m_raceResults.fromJson(json::Member(section, "RaceResults"));
    // Cleared after reading, so a token found in the file is not used. If the report read back has
    // a credential, it is pending again and goes out before the next race.
    m_raceResults.access_token.clear();
    m_resultsRetryMs = 0;
}

// The challenge manager's opponent search: the challenger's stored run for a revenge race, then the profile matcher
// for up to three passes, then generated opponents for the slots still free. Also the inbox's challenge messages.

#include "Online/CChallengeManager.h"

#include "Data/CarManager.h"
#include "Data/TrackList.h"
#include "Online/COnlineManager.h"
#include "Online/CSocialManager.h"
#include "Profile/PlayerProfile.h"
#include "Profile/ProfileSaveManager.h"
#include "Race/Opponents/OpponentCarSettings.h"
#include "Race/Replay/CChallengeOpponent.h"
#include "Race/Replay/TrackCheckpointsData.h"
#include "cvwebtools/Json.h"

#include <boost/make_shared.hpp>

#include <algorithm>
#include <cstdlib>
#include <iterator>

namespace json = cvwebtools::json;

namespace
{

/// The profile fields that the matcher and the profile read answer, in this order.
constexpr const char* kIncludeFields = "credential,_display_name,_rating,_rating_group,modified,_challenge_data";
constexpr const char* kProMatcher = "matcher_3";
constexpr const char* kMatcher = "matcher_2";
/// The connection-status report of each outcome of a search.
constexpr const char* kMatchmakingReport = "Matchmaking ";
constexpr const char* kMatcherSucceeded = "OFFLINE_MATCHER_SUCCESS";
constexpr const char* kMatcherUnreachable = "OFFLINE_MATCHER_CONNECTION_FAILED";
constexpr const char* kMatcherFailed = "OFFLINE_MATCHER_FAILED";
constexpr const char* kMatcherEmpty = "OFFLINE_MATCHER_EMPTY_RESULT";
/// The passes that end with free slots before generated opponents fill them.
constexpr int32_t kMatcherRepeats = 2;
/// A generated opponent's rating lies within this many points below, and one less above, the player's.
constexpr int32_t kGeneratedRatingSpread = 20;
constexpr int32_t kNoColour = 255;
constexpr size_t kNameRoom = 63;

constexpr const char* kAdjectives[] = {
    "Great",    "Hammering", "Thundering", "Pink",   "Wounded", "Blistering", "Green",   "Timid",     "Striking",
    "Roaring",  "Happy",     "Plasma",     "Flying", "Triple",  "Lucid",      "Out Of",  "Mad",       "Maddening",
    "Lonesome", "Sniper",    "Too Much",   "Red",    "Rear",    "Waterproof", "Patient", "Illiterate"};
constexpr const char* kNouns[] = {"Goat",   "Raspberry", "Doorhandle", "Dove",      "Plate",      "Lady",  "Smile",
                                  "Grass",  "Leg",       "Sleeve",     "Snowflake", "Fork",       "Wheel", "Wassabi",
                                  "Wall",   "Shovel",    "Wind",       "Click",     "Jackhammer", "Cow",   "Shout",
                                  "Sniper", "Cupid",     "Bananas",    "Spoon",     "Cucumber",   "Carrot"};
constexpr const char* kOpenings[] = {"Rah", "Be", "O",   "Nam", "He", "Ke", "Kah", "Opt", "Mor",
                                     "Kov", "Al", "Ile", "Or",  "At", "Le", "Il",  "Spa"};
constexpr const char* kSyllables[] = {"ko",  "nas", "vir", "be",  "kah", "ka", "ro", "ki",  "bi",  "ir", "en",
                                      "le",  "ke",  "at",  "mos", "pas", "va", "se", "by",  "was", "ne", "im",
                                      "eri", "ya",  "is",  "es",  "os",  "em", "an", "man", "lit", "na", "kov"};

// The list's length comes from its type, so words can be added to or taken from a list without
// touching a count.
template <size_t N>
const char* Pick(const char* const (&words)[N])
{
    return words[static_cast<size_t>(std::rand()) % N];
}

/// With 70 chances in 100 a word of the list, else a made-up one.
template <size_t N>
std::string ListedOrMadeUp(const char* const (&words)[N], size_t room)
{
    if (std::rand() % 100 > 29)
        return std::string(Pick(words)).substr(0, room);
    return MakeUpOpponentWord(room);
}

// Asks for an existing online manager first; without one the report is dropped.
void ReportMatchmaking(const char* outcome)
{
    if (COnlineManager::HasInstance())
        COnlineManager::GetInstance().queueConnectionStatus(kMatchmakingReport, outcome);
}

int32_t PlayerCarPower()
{
    return CarManager::GetInstance().GetCarPower(GetCurrentProfile().GetCurrentCarId());
}

/// The request's parameters that every storage call of the search carries.
Json::Value SearchParams(int32_t searchNumber)
{
    Json::Value params(Json::objectValue);
    params["accountType"] = COnlineManager::GetInstance().getCredentialType();
    // Comes back in the reply's params, where onRequestFinished compares it with the current
    // search's number. A storage call without it would have its reply ignored.
    params["search"] = searchNumber;
    return params;
}

}  // namespace

std::string MakeUpOpponentWord(size_t room)
{
    // Drawn before the opening is picked, so moving this line would change the words that a given
    // random seed yields.
    const int draw = std::rand();
    std::string word = Pick(kOpenings);
    // A draw of 7 gives 7 % 3 + 1 = 2 syllables, so "Kov" may become "Kovkoman".
    for (int syllable = draw % 3 + 1; syllable > 0; --syllable)
        word += Pick(kSyllables);
    return word.substr(0, room);
}

std::string MakeUpOpponentName()
{
    std::string name = ListedOrMadeUp(kAdjectives, kNameRoom + 1);
    // Two names in three get a second part. After "Timid" (5 characters) it may take 63 - 1 - 5 =
    // 57, which with the space makes exactly 63. The test before it keeps the subtraction from
    // wrapping below zero.
    if (std::rand() % 3 != 0 && name.size() + 1 < kNameRoom)
        name += " " + ListedOrMadeUp(kNouns, kNameRoom - 1 - name.size());
    return name.substr(0, kNameRoom);
}

// Starts over for the current challenge, or for a new empty one if none is chosen. What follows
// runs through replies: matches, then their profiles, then fillMissingOpponents, which repeats the
// pass or ends the search in kOpponentsFound.
void CChallengeManager::startOpponentSearch()
{
    m_firstPlacePoints = 0;
    m_lastPlacePoints = 0;
    // Gives the new search its own two attempts at the rewards request.
    m_rewardsRequestCount = 0;
    m_state = kSearchStarted;
    // Replies to the previous search's requests carry the old number and are ignored from here on.
    ++m_searchNumber;
    if (!m_currentChallenge)
        m_currentChallenge = boost::shared_ptr<CChallenge>(new CChallenge);
    CChallenge& challenge = *m_currentChallenge;
    // A challenge without a sender is the player's own and gets a new random track on each search.
    // A revenge race keeps the challenger's track, because the stored run was driven on it.
    if (challenge.from.empty())
    {
        const int32_t trackId = pickRandomTrack();
        if (trackId < 0)
        {
            // No track to race on.
            m_state = kSearchFailed;
            return;
        }
        challenge.setTrackId(trackId);
    }
    m_state = kSearching;
    m_searchCount = 0;
    m_searchLimit = kOpponentSlots;
    m_opponents.clear();
    m_revengeDataPending = false;

    if (!challenge.from.empty())
    {
        // The list's size and m_searchLimit add up to kOpponentSlots from here to the end of the
        // search: 0 + 5 for a new challenge, 1 + 4 for a revenge race.
        m_searchLimit = kOpponentSlots - 1;
        auto challenger = boost::make_shared<CChallengeOpponent>();
        challenger->SetCredentialAndName(challenge.from, challenge.player_display_name);
        // The matcher may fill the other slots before the stored run arrives. This flag holds the
        // rewards request back until then, since that request needs the challenger's rating.
        m_revengeDataPending = true;
        Json::Value params = SearchParams(m_searchNumber);
        // The reply hands this back in its params, and applyRevengeData finds the challenger by
        // it.
        params["credential"] = challenge.from;
        params["key"] = challenge.timestamp;
        COnlineManager::GetInstance().sendRequest(OnlineOp::kReadItem, std::move(params), RouterCallback::Challenge,
                                                  this);
        // Added before any match, so the challenger gets slot 0 and is also recognised as already
        // listed if the matcher returns the same player.
        m_opponents.push_back(challenger);
    }
    queryMatchingProfiles(kMatchLimit);
    // The profiles that the profile screens showed of the last race's opponents are not this race's.
    if (CSocialManager* social = CSocialManager::FindInstance())
        social->clearOpponentProfiles();
}

// Called once per pass with the same criteria, so later passes may return players seen before;
// onOpponentProfilesReceived sorts those out.
void CChallengeManager::queryMatchingProfiles(int32_t limit)
{
    if (m_state >= 300 || !m_currentChallenge)
        return;
    Json::Value params = SearchParams(m_searchNumber);
    params["name"] = m_currentChallenge->isPro ? kProMatcher : kMatcher;
    params["limit"] = Json::UInt(limit);
    params["include_fields"] = kIncludeFields;
    // The matcher is given the player's car power and the challenge's track, both written as text.
    Json::Value& fields = params["fields"];
    fields["_challenge_data.car_power"] = std::to_string(PlayerCarPower());
    fields["_challenge_data.track_id"] = std::to_string(m_currentChallenge->track_id);
    COnlineManager::GetInstance().sendRequest(OnlineOp::kMatchProfiles, std::move(params), RouterCallback::Challenge,
                                              this);
}

void CChallengeManager::onRequestFinished(const OnlineReply& reply)
{
    // A reply of an earlier search, or one that the client gave up on, is not this search's.
    if (reply.result == OnlineResult::kCancelled || json::AsInt(json::Member(reply.params, "search")) != m_searchNumber)
        return;
    const bool success = reply.result == OnlineResult::kSuccess;
    switch (reply.opCode)
    {
    case OnlineOp::kMatchProfiles:
        if (success)
            onMatchesReceived(reply.responses);
        else
            onMatchesFailed(reply.result);
        break;
    case OnlineOp::kReadProfiles:
        if (success)
            onOpponentProfilesReceived(reply.responses);
        else
            onOpponentProfilesFailed(reply.result);
        break;
    // Takes the whole reply, because the credential that was asked for stands in its params and
    // not in its text.
    case OnlineOp::kReadItem: onRevengeDataReceived(reply); break;
    default: break;
    }
}

void CChallengeManager::onRevengeDataReceived(const OnlineReply& reply)
{
    if (reply.result != OnlineResult::kSuccess)
    {
        // Without the challenger's run there is no revenge race, so the whole search ends here.
        // Matcher replies that come later find a state of 300 or above and change nothing.
        m_state = kSearchFailed;
        m_revengeDataPending = false;
        return;
    }
    applyRevengeData(json::AsString(json::Member(reply.params, "credential")), reply.text);
}

// Completes the challenger that startOpponentSearch put into the list with only a credential and a
// name.
void CChallengeManager::applyRevengeData(const std::string& credential, const std::string& text)
{
    const boost::shared_ptr<CChallengeOpponent> opponent = findOpponentByCredential(credential);
    if (!opponent)
        return;
    Json::Value stored;
    json::Parse(text, stored);
    opponent->SetCarPowerAndRating(json::AsInt(json::Member(stored, "car_power")),
                                   json::AsInt(json::Member(stored, "rating")));
    opponent->SetRatingGroup(json::AsInt(json::Member(stored, "rating_group")));
    auto run = boost::make_shared<TrackCheckpointsData>();
    // When no checkpoints are stored, the opponent still gets a run object, left as it was
    // constructed.
    if (const std::string saved = json::AsString(json::Member(stored, "checkpoints_data")); !saved.empty())
        run->LoadFromString(saved);
    opponent->SetCheckpointsData(run);
    // Cleared last, when rating and run are in place, because it frees sendWaitingRequests to send
    // the opponents' ratings.
    m_revengeDataPending = false;
}

void CChallengeManager::onMatchesReceived(const std::vector<Json::Value>& matches)
{
    requestMatchedProfiles(matches);
}

// A failed matcher or profile read ends only this pass: the search goes on with another pass or
// with generated opponents, so the player can race without a connection to the matcher.
void CChallengeManager::onMatchesFailed(int32_t resultCode)
{
    ReportMatchmaking(IsConnectionFailure(resultCode) ? kMatcherUnreachable : kMatcherFailed);
    fillMissingOpponents();
}

void CChallengeManager::requestMatchedProfiles(const std::vector<Json::Value>& matches)
{
    if (m_state >= 300)
        return;
    std::string credentials;
    // Joins the credentials with commas and passes over empty ones: "a", "" and "b" give "a,b".
    for (const Json::Value& match : matches)
    {
        const std::string credential = json::AsString(json::Member(match, "credential"));
        if (credential.empty())
            continue;
        if (!credentials.empty())
            credentials += ",";
        credentials += credential;
    }
    if (credentials.empty())
    {
        // With nobody to ask about, the empty answer is handled at once, so the pass is counted
        // and reported like one whose profile read found nothing.
        onOpponentProfilesReceived({});
        return;
    }
    Json::Value params = SearchParams(m_searchNumber);
    params["credentials"] = credentials;
    params["include_fields"] = kIncludeFields;
    COnlineManager::GetInstance().sendRequest(OnlineOp::kReadProfiles, std::move(params), RouterCallback::Challenge,
                                              this);
}

void CChallengeManager::onOpponentProfilesReceived(std::vector<Json::Value> profiles)
{
    if (m_state >= 300)
        return;
    if (profiles.empty())
    {
        ReportMatchmaking(kMatcherEmpty);
        fillMissingOpponents();
        return;
    }
    ReportMatchmaking(kMatcherSucceeded);
    // Shuffles the profiles: each one changes places with a random one at or before its own
    // position, for i = 2 one of 0, 1 and 2. The first suitable profiles take the slots, so
    // without this the service's order would decide who is raced.
    for (size_t i = 1; i < profiles.size(); ++i)
        std::swap(profiles[i], profiles[static_cast<size_t>(std::rand()) % (i + 1)]);

    const CChallenge& challenge = *m_currentChallenge;
    const auto rating = static_cast<int32_t>(GetLocalPlayerRating());
    const int32_t carPower = PlayerCarPower();
    const COnlineManager& online = COnlineManager::GetInstance();
    for (const Json::Value& profile : profiles)
    {
        if (m_searchLimit <= 0)
            break;
        auto opponent = boost::make_shared<CChallengeOpponent>();
        opponent->FromJson(profile);
        // Leaves out players without a recorded run, the player's own profile, and anyone already
        // listed, be it from an earlier pass or as the challenger.
        if (!opponent->HasCheckpointData() || online.isOwnCredential(opponent->GetCredential()) ||
            findOpponentByCredential(opponent->GetCredential()))
            continue;
        if (!opponent->IsSuitableFor(challenge.track_id, rating, carPower, opponent->GetRatingGroup(),
                                     opponent->GetCarPower(), challenge.isPro ? 1 : 0))
            continue;
        m_opponents.push_back(opponent);
        // Goes down with each opponent added, so it stays the exact number of free slots that
        // fillMissingOpponents goes by.
        --m_searchLimit;
    }
    fillMissingOpponents();
}

void CChallengeManager::onOpponentProfilesFailed(int32_t resultCode)
{
    onMatchesFailed(resultCode);
}

// Every pass ends here, whether it succeeded, came back empty or failed. Nothing happens once the
// search has reached an end state.
void CChallengeManager::fillMissingOpponents()
{
    if (m_state >= 300)
        return;
    if (m_searchLimit <= 0)
    {
        m_state = kOpponentsFound;
        return;
    }
    // The count is compared before it is raised: 0 and 1 start another pass, 2 goes on to the
    // generated opponents. The matcher is therefore asked three times at most.
    if (m_searchCount++ < kMatcherRepeats)
    {
        queryMatchingProfiles(kMatchLimit);
        return;
    }
    addGeneratedOpponents(m_searchLimit);
    m_searchLimit = 0;
    // sendWaitingRequests looks for this state and then asks for the rewards, so it is set only
    // when all slots are taken.
    m_state = kOpponentsFound;
}

// Builds opponents with the player's own car power and a rating close to the player's, each with a
// run in which only the car's details are filled in here.
void CChallengeManager::addGeneratedOpponents(int32_t count)
{
    const auto rating = static_cast<int32_t>(GetLocalPlayerRating());
    const int32_t carPower = PlayerCarPower();
    std::vector<CarSettings> cars;
    PickCarsForPower(carPower, count, cars);
    CSocialManager* social = CSocialManager::FindInstance();
    for (int32_t i = 0; i < count; ++i)
    {
        auto run = boost::make_shared<TrackCheckpointsData>();
        TrackCheckpointsData::Header& header = run->header;
        // Stays -1 when the picked cars have run out before all the opponents are made.
        header.carId = -1;
        if (!cars.empty())
        {
            // Copied, not referenced, because the next line removes the element.
            const CarSettings car = cars.back();
            cars.pop_back();
            header.carId = car.carId;
            header.raceMod = car.racemod ? 1 : 0;
            header.engineStage = car.upgrades[0];
            header.brakesStage = car.upgrades[1];
            header.suspensionStage = car.upgrades[2];
            header.gearboxStage = car.upgrades[3];
        }
        header.colourIndex = kNoColour;
        auto opponent = boost::make_shared<CChallengeOpponent>();
        // For a player rated 1500 the random part of 0 to 39 gives 1480 to 1519.
        opponent->SetCarPowerAndRating(carPower,
                                       rating - kGeneratedRatingSpread + std::rand() % (2 * kGeneratedRatingSpread));
        opponent->SetCheckpointsData(run);
        // The index keeps the credentials of one search apart, and the prefix lets
        // startRaceWhenReady tell these opponents from real players.
        opponent->SetCredentialAndName(std::string(kGeneratedCredential) + std::to_string(i), MakeUpOpponentName());
        m_opponents.push_back(opponent);
        // The profile screens show a made-up opponent from a profile made for it.
        if (social)
            social->addOpponentProfile(*opponent, run);
    }
}

// Sender and timestamp together identify a challenge here, since the revenge notice is looked up
// by these two and not by an id. The first match is returned, or an empty pointer.
boost::shared_ptr<CChallenge> CChallengeManager::findChallengeBySender(const std::string& from,
                                                                       const std::string& timestamp) const
{
    for (const boost::shared_ptr<CChallenge>& challenge : m_challenges)
        if (challenge->from == from && challenge->timestamp == timestamp)
            return challenge;
    return {};
}

void CChallengeManager::onChallengeMessage(const Json::Value& message)
{
    auto challenge = boost::shared_ptr<CChallenge>(new CChallenge);
    challenge->fromJson(message);
    // A car id of 0 counts as no car named. A message whose id is already listed is dropped, so
    // one delivered twice appears once.
    if (challenge->id.empty() || challenge->car_id == 0 || findChallengeById(challenge->id))
        return;
    // Another player's message names the track and the car; the game races only those it has.
    if (FindTrackIndex(GetTrackList(), challenge->track_id) < 0 || !CarManager::GetInstance().HasCar(challenge->car_id))
        return;
    m_challenges.push_back(challenge);
    // The whole list is sorted again, and challenges of equal status may change places. An index
    // into the list, such as the one removeChallenge takes, must not be kept across a message.
    std::sort(m_challenges.begin(), m_challenges.end(), &CChallenge::lessByStatus);
}

// A notice about a challenge that is not listed is ignored.
void CChallengeManager::onRevengeNoticeMessage(const Json::Value& message)
{
    const boost::shared_ptr<CChallenge> challenge = findChallengeBySender(
        json::AsString(json::Member(message, "from")), json::AsString(json::Member(message, "timestamp")));
    if (challenge)
        challenge->markSeen();
}

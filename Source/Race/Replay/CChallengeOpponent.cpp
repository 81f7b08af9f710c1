/*
 * Fills an opponent's record from a profile document, writes a summary of it back to JSON and
 * judges whether the opponent suits a player. FromJson clears the record first, then decodes the
 * recorded run, whose header tells the suitability test which track the run belongs to. That test
 * compares car power and rating group with one of two windows. SetDifficulty grades the match from
 * the same two quantities.
 */
#include "Race/Replay/CChallengeOpponent.h"

#include "Data/CarManager.h"
#include "Race/CarSettings.h"
#include "Race/Rewind/RewindManager.h"
#include "cvwebtools/Json.h"

#include <boost/make_shared.hpp>

#include <iterator>

namespace json = cvwebtools::json;

namespace
{

constexpr size_t kRatingsRoom = 10;

/// How far an opponent's car power and rating group may lie below and above the player's.
struct SuitableWindow
{
    int32_t powerBelow = 0;
    int32_t powerAbove = 0;
    int32_t groupBelow = 0;
    int32_t groupAbove = 0;

    // The four fields are distances from the player's own values, and both ends of each range
    // count as inside.
    bool Holds(int32_t playerPower, int32_t power, int32_t playerGroup, int32_t group) const
    {
        return playerPower - powerBelow <= power && power <= playerPower + powerAbove &&
               playerGroup - groupBelow <= group && group <= playerGroup + groupAbove;
    }
};

/// A pro challenge looks for stronger opponents.
constexpr SuitableWindow kProWindow = {.powerBelow = 10, .powerAbove = 40, .groupBelow = 1, .groupAbove = 3};
// A player with power 500 in group 10 gets powers 475 to 525 and groups 8 to 12 here, but 490 to
// 540 and 9 to 13 from the pro window.
constexpr SuitableWindow kStandardWindow = {.powerBelow = 25, .powerAbove = 25, .groupBelow = 2, .groupAbove = 2};

}  // namespace

CChallengeOpponent::CChallengeOpponent()
{
    Reset();
}

void CChallengeOpponent::Reset()
{
    m_credential.clear();
    m_displayName.clear();
    m_carPower = m_rating = m_ratingGroup = -1;
    m_checkpoints.reset();
    finishTime = -1;
    difficulty = 0;
    m_ratings.clear();
    m_ratings.reserve(kRatingsRoom);
}

void CChallengeOpponent::FromJson(const Json::Value& profile)
{
    Reset();
    m_credential = json::AsString(json::Member(profile, "credential"));
    // Without a credential the numbers stay at -1 and there is no run, as Reset left them.
    if (m_credential.empty())
        return;
    m_displayName = json::AsString(json::Member(profile, "_display_name"));
    m_modified = json::AsString(json::Member(profile, "modified"));
    m_rating = json::AsInt(json::Member(profile, "_rating"));
    m_ratingGroup = json::AsInt(json::Member(profile, "_rating_group"));
    const Json::Value& challenge = json::Member(profile, "_challenge_data");
    m_carPower = json::AsInt(json::Member(challenge, "car_power"));
    // Created even if the profile holds no run, so a non-null pointer proves nothing;
    // HasCheckpointData also looks for checkpoints.
    m_checkpoints = boost::make_shared<TrackCheckpointsData>();
    const std::string run = json::AsString(json::Member(challenge, "checkpoints_data"));
    if (!run.empty())
        m_checkpoints->LoadFromString(run);
}

void CChallengeOpponent::ToJson(Json::Value& object) const
{
    json::MakeMember(object, "credential") = m_credential;
    json::MakeMember(object, "_display_name") = m_displayName;
    json::MakeMember(object, "_rating") = m_rating;
    json::MakeMember(json::MakeMember(object, "_challenge_data"), "car_power") = m_carPower;
    json::MakeMember(object, "finish_time") = finishTime;
}

void CChallengeOpponent::SetCredentialAndName(const std::string& credential, const std::string& displayName)
{
    m_credential = credential;
    m_displayName = displayName;
}

void CChallengeOpponent::SetCarPowerAndRating(int32_t carPower, int32_t rating)
{
    m_carPower = carPower;
    m_rating = rating;
}

bool CChallengeOpponent::HasCheckpointData() const
{
    return !m_credential.empty() && m_checkpoints && !m_checkpoints->checkpoints.empty();
}

int32_t CChallengeOpponent::RatingGroupOf(int32_t rating)
{
    // Below the first threshold is the lowest group, not the top one.
    if (rating < kGroupThresholds[0])
        return 1;
    // Each group includes its lower threshold and excludes the next: 1310 lies between 1300, at
    // index 10, and 1325, so it gives group 11. The table must stay ascending. Ratings from 2750
    // up match no pair and fall through to 39.
    for (size_t i = 0; i + 1 < std::size(kGroupThresholds); ++i)
        if (kGroupThresholds[i] <= rating && rating < kGroupThresholds[i + 1])
            return static_cast<int32_t>(i) + 1;
    return static_cast<int32_t>(std::size(kGroupThresholds));
}

bool CChallengeOpponent::IsSuitableOpponent(int32_t trackId, int32_t playerRating, int32_t ratingGroup,
                                            int32_t carPower, int32_t pro) const
{
    const RewindWorld& world = RewindManager::GetWorld();
    // Slot 0 is the player's car; with no race set up, the lookup is made with id -1.
    const int32_t playerCarId = world.HasRaceSetUp() ? world.GetCarSettings(0).carId : -1;
    const int32_t playerPower = CarManager::GetInstance().GetCarPower(playerCarId);
    return IsSuitableFor(trackId, playerRating, playerPower, ratingGroup, carPower, pro);
}

bool CChallengeOpponent::IsSuitableFor(int32_t trackId, int32_t playerRating, int32_t g, int32_t r, int32_t c,
                                       int32_t pro) const
{
    // A run is only comparable on its own track, so this comes before any strength test.
    if (!m_checkpoints || m_checkpoints->header.trackId != trackId)
        return false;
    const SuitableWindow& window = pro == 1 ? kProWindow : kStandardWindow;
    return window.Holds(g, c, RatingGroupOf(playerRating), r);
}

void CChallengeOpponent::SetDifficulty(int32_t playerRatingGroup, int32_t playerCarPower)
{
    const int32_t dp = playerCarPower - m_carPower;
    const int32_t dg = m_ratingGroup - playerRatingGroup;
    // A power lead counts against the opponent's lead in rating groups. Equal power and equal
    // group give 0 > 1, then 0 > -2, so 2; a power lead of 5 against a group lead of 2 gives 5 >
    // 3, so 1; a power deficit of 3 in equal groups gives 3.
    difficulty = dp > dg + 1 ? 1 : dp > dg - 2 ? 2 : 3;
}

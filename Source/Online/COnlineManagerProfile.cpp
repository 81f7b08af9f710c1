// What other players see of the player: the local copy of the online profile, saved with the profile and uploaded
// by the synchronisation, and the local player's online profile that the menus read.

#include "Online/COnlineManager.h"

#include "Data/CarManager.h"
#include "Data/Templates.h"
#include "Online/CCrmEventQueue.h"
#include "Online/CSocialManager.h"
#include "Online/CTrackingManager.h"
#include "Profile/Achievements/AchievementsManager.h"
#include "Profile/Economy/PriceManager.h"
#include "Profile/ProfileSaveManager.h"
#include "cvwebtools/Json.h"

namespace
{

namespace json = cvwebtools::json;

// Multiplied by the level to give the trophy number of an achievement with levels: level 2 gives
// 200002.
constexpr int32_t kMultipleTrophyFactor = 100001;

/// The current profile's local copy of the online profile, an object.
Json::Value& LocalCopy()
{
    // The reference points into the current profile, so writes through it change the profile
    // directly. The caller has to set m_profileChanged itself.
    Json::Value& profile = GetCurrentProfile().profile;
    if (!profile.isObject())
        profile = Json::Value(Json::objectValue);
    return profile;
}

/// The object member of the local copy, made one when it is not.
Json::Value& LocalObject(const char* name)
{
    // Looking a name up creates it, so even a caller that only reads leaves an empty object
    // behind.
    Json::Value& member = LocalCopy()[name];
    if (!member.isObject())
        member = Json::Value(Json::objectValue);
    return member;
}

void PushUnlock(int32_t trophy)
{
    // Without an event queue the unlock is not reported, while the callers still record it in the
    // local copy.
    CCrmEventQueue* crm = CCrmEventQueue::FindInstance();
    if (!crm)
        return;
    Json::Value parameters(Json::objectValue);
    parameters["trophy"] = trophy;
    parameters["first_time"] = true;
    crm->pushEvent("unlock_achievement", parameters);
}

}  // namespace

// Updates the online profile that the menus read, not the local copy, and reports a changed rating
// to tracking.
void COnlineManager::setMyRating(uint32_t rating)
{
    CSocialManager* social = CSocialManager::FindInstance();
    // The old rating is read before the merge below; afterwards it would equal the new one and no
    // change would be tracked. Without a social manager the default rating is the one compared.
    const uint32_t shown = social ? social->getMyProfile().getRating() : CPlayerProfileOnline::kDefaultRating;
    if (CTrackingManager* tracking = CTrackingManager::FindInstance(); tracking && rating != shown)
    {
        const std::string& name = GetCurrentProfile().GetName();
        Json::Value parameters(Json::objectValue);
        parameters["rating_points"] = static_cast<int32_t>(rating);
        parameters["userid"] = m_previousUserName;
        parameters["username"] = name;
        tracking->addEvent(TrackingRatingChanged, parameters);
    }
    if (social)
    {
        Json::Value change(Json::objectValue);
        change["_rating"] = static_cast<int32_t>(rating);
        social->getMyProfile().mergeDocument(change);
        // The friends are sorted after the merge, so that the order reflects the new rating.
        social->sortFriendsByRating();
    }
    AchievementsManager::GetInstance().CheckAchievement(AchievementRating3);
}

void COnlineManager::setMyRatingGroup(int32_t group)
{
    if (CSocialManager* social = CSocialManager::FindInstance())
    {
        Json::Value change(Json::objectValue);
        change["_rating_group"] = group;
        social->getMyProfile().mergeDocument(change);
    }
}

// The medals belong to one track, so they go in through addTrackValues with its number instead of
// a plain merge.
void COnlineManager::setMyMedals(int32_t gold, int32_t silver, int32_t bronze, int32_t trackId)
{
    if (CSocialManager* social = CSocialManager::FindInstance())
    {
        Json::Value medals(Json::objectValue);
        medals["_gold_medals"] = gold;
        medals["_silver_medals"] = silver;
        medals["_bronze_medals"] = bronze;
        social->getMyProfile().addTrackValues(medals, trackId);
    }
}

// Besides marking the copy as changed, a clan change asks for the profile to be saved at once, as
// setMyClanOwned also does.
void COnlineManager::setMyClanId(const std::string& clanId)
{
    LocalObject("_clan_info")["_clan_id"] = clanId;
    m_profileChanged = true;
    m_saveProfileNow = true;
}

void COnlineManager::setMyClanOwned(bool owned)
{
    LocalObject("_clan_info")["_is_owned"] = owned;
    m_profileChanged = true;
    m_saveProfileNow = true;
}

// Keeps the lowest lap time of each track and the lowest finish time of each event, as two
// separate records: a slow lap can still come with a new best finish.
void COnlineManager::setMyBestLap(int32_t trackId, uint32_t lapTimeMs, int32_t eventId, uint32_t finishTimeMs)
{
    // A lap time of 0 means no lap to record, and the finish time is then left out as well.
    if (lapTimeMs == 0)
        return;
    Json::Value& laps = LocalObject("_best_laps");
    const std::string track = std::to_string(trackId);
    // The old time is copied before the write, because the friends' notice at the end needs the
    // time that was beaten. A track without a record reads as 0.
    const uint32_t old = json::AsUInt(json::Member(laps, track));
    CSocialManager* social = CSocialManager::FindInstance();
    // With 61000 stored, a lap of 60500 replaces it and is posted, while 61000 again changes
    // nothing.
    if (old == 0 || lapTimeMs < old)
    {
        laps[track] = lapTimeMs;
        m_profileChanged = true;
        if (social)
            social->postFastestLap(static_cast<int32_t>(lapTimeMs), trackId);
    }
    Json::Value& times = LocalObject("_sp_events_times");
    const std::string event = std::to_string(eventId);
    const Json::Value& best = json::Member(times, event);
    // A missing entry is told apart by null, not by 0, so the first finish time is stored whatever
    // it is.
    if (best.isNull() || json::AsUInt(best) > finishTimeMs)
    {
        times[event] = finishTimeMs;
        m_profileChanged = true;
    }
    if (social)
        social->notifyFriendsOfBeatenLaps(trackId, old, lapTimeMs);
}

void COnlineManager::addCarToInventory(int32_t carId)
{
    const PriceManager* prices = PriceManager::FindInstance();
    const std::string name = prices ? prices->GetNameForId(carId) : std::string();
    // The inventory is keyed by name, so a car without one cannot be entered.
    if (name.empty())
        return;
    LocalObject("inventory")[name] = 1;
    m_profileChanged = true;
}

// Nothing here checks for an earlier unlock, and the event is sent as a first one, so it should be
// called once per unlock.
void COnlineManager::setMyAchievement(int32_t achievementId)
{
    PushUnlock(achievementId);
    LocalObject("_achievements_single")[std::to_string(achievementId)] = true;
    m_profileChanged = true;
}

void COnlineManager::setMyMultipleAchievement(int32_t id, int32_t level)
{
    PushUnlock(level * kMultipleTrophyFactor);
    // Levels are kept under the achievement's number: number 5 at level 2 sets the entry "2"
    // inside "5", beside the levels already there.
    Json::Value& byTrack = LocalObject("_achievements_multiple")[std::to_string(id)];
    if (!byTrack.isObject())
        byTrack = Json::Value(Json::objectValue);
    byTrack[std::to_string(level)] = true;
    m_profileChanged = true;
}

// Clears the count of failed fetches and the upload countdown after the merge, so the change does
// not wait for the rest of the countdown.
void COnlineManager::mergeIntoStoredProfile(const Json::Value& change)
{
    mergeStoredProfileDocument(change);
    m_profileFetchFailures = 0;
    m_profileUploadCountdownMs = 0;
}

// Brings the inventory in line with the cars of the profile, both adding and removing. It does
// nothing until the prices and the cars exist, since names come from one and the list from the
// other.
void COnlineManager::syncInventory()
{
    const PriceManager* prices = PriceManager::FindInstance();
    if (!prices || !CarManager::HasInstance())
        return;
    PlayerProfile& profile = GetCurrentProfile();
    for (const CTemplateRaceCar& car : CarManager::GetInstance().GetCars())
    {
        const std::string name = prices->GetNameForId(car.m_id);
        if (name.empty())
            continue;
        const PlayerProfile::CarsData* owned = profile.GetCarData(car.m_id);
        Json::Value& inventory = LocalObject("inventory");
        // Removing a name that is not there has no effect, so cars the player never had need no
        // test of their own.
        if (owned && owned->St)
            inventory[name] = 1;
        else
            inventory.removeMember(name);
        m_profileChanged = true;
    }
}

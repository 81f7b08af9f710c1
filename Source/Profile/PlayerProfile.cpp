/*
 * Resets the player's saved data, records tutorial steps and achievements, and answers questions
 * about the online profile. Unlocking tells the social, online and tracking services before it
 * sets the local flag, and the social and tracking managers are skipped when they don't exist.
 * Version texts are reduced to two numbers, so that a stored version can be compared with the
 * running one.
 */
#include "Profile/PlayerProfile.h"

#include "Data/DataBase.h"
#include "Online/COnlineManager.h"
#include "Online/CSocialManager.h"
#include "Online/CTrackingManager.h"
#include "Online/GameIdentification.h"
#include "Profile/Achievements/AchievementsManager.h"
#include "Profile/ProfileHooks.h"

#include <charconv>

namespace
{

/// An object or an array keeps its kind.
void EmptyDocument(Json::Value& document)
{
    document = Json::Value(document.isObject() || document.isArray() ? document.type() : Json::nullValue);
}

PlayerProfile::SettingsData MakeDefaultSettings()
{
    const DataBase& controls = DataBase::GetInstance();
    return {.Lang = ProfileGameHooks::Get().GetSystemLanguage(),
            .CtrlSteer = controls.ReadInt(eDBLabel::ControlMethod),
            .CtrlThrtl = controls.ReadInt(eDBLabel::ThrottleMethod),
            .CtrlSensy = static_cast<float>(controls.ReadDouble(eDBLabel::Sensitivity))};
}

// Looks the record up with find, so asking never creates one. SetFlag does create a missing
// record, and both ignore a flag beyond the end of the list.
template <typename Records>
bool HasFlag(const Records& records, int32_t id, size_t flag)
{
    const auto found = records.find(id);
    return found != records.end() && flag < found->second.achs.size() && found->second.achs[flag];
}

template <typename Records>
void SetFlag(Records& records, int32_t id, size_t flag)
{
    if (auto& flags = records[id].achs; flag < flags.size())
        flags[flag] = true;
}

// Reading stops at the first character that is not a digit, so "12b" gives 12. A text without a
// leading number leaves the 0.
int32_t ReadLeadingNumber(std::string_view text)
{
    int32_t number = 0;
    std::from_chars(text.data(), text.data() + text.size(), number);
    return number;
}

// Without a social manager, the answers come from a default profile. It is static so that the
// returned reference stays valid.
const CPlayerProfileOnline& GetMyOnlineProfile()
{
    static const CPlayerProfileOnline empty;
    const CSocialManager* social = CSocialManager::FindInstance();
    return social ? social->getMyProfile() : empty;
}

}  // namespace

// Keeps the list of events but only their ids, so their results go back to the defaults. The
// time-limited records are carried over whole. Everything is gathered in `fresh` first, because
// the final assignment overwrites the old lists.
void PlayerProfile::CareerData::Reset()
{
    CareerData fresh;
    for (const EventData& event : events)
        fresh.events.push_back({.id = event.id});
    fresh.TLEvents = std::move(TLEvents);
    *this = std::move(fresh);
}

// Without `force`, only the first call does anything, so a profile already in use is not wiped by
// a second initialisation.
void PlayerProfile::Reset(bool force)
{
    if (m_initialised && !force)
        return;
    m_initialised = true;

    settings = MakeDefaultSettings();
    career.Reset();
    stats = StatsData();
    cars.clear();
    tracks.clear();
    raceTypes.clear();
    online = OnlineData();
    rate.Reset();
    name.clear();
    gameCenter.clear();
    // The gifts and prizes received stay on record, so that a new game does not collect them again.
    for (Json::Value* document : {&profile, &timers, &invsend, &networks, &pointcut, &missionPlayed, &unsavedDocument})
        EmptyDocument(*document);
    achievements.fill(false);
    trackAchievements.clear();
    championshipAchievements.clear();
}

// A step whose number lies outside the stored list counts as not done, and SetTutorialDone ignores
// it.
bool PlayerProfile::IsTutorialDone(TutorialStep step) const
{
    const int32_t index = StepNumber(step);
    return index >= 0 && index < kTutorialStepCount && settings.menuTuts[static_cast<size_t>(index)];
}

void PlayerProfile::SetTutorialDone(TutorialStep step, bool done)
{
    const int32_t index = StepNumber(step);
    if (index >= 0 && index < kTutorialStepCount)
        settings.menuTuts[static_cast<size_t>(index)] = done;
}

// An id outside the list is dropped before any service hears of it. Whether the achievement is
// already held is not checked, so a repeated call reports it again.
void PlayerProfile::UnlockAchievement(size_t id, int32_t cashReward)
{
    if (id >= achievements.size())
        return;

    const auto number = static_cast<int32_t>(id);
    if (CSocialManager* social = CSocialManager::FindInstance())
    {
        social->postAchievement(number);
        social->reportAchievement(number);
    }
    COnlineManager::GetInstance().setMyAchievement(number);
    if (CTrackingManager* tracking = CTrackingManager::FindInstance())
        tracking->trackAchievement(number, cashReward);
    achievements[id] = true;
}

void PlayerProfile::UnlockTrackAchievement(int32_t trackId, size_t flag, int32_t cashReward)
{
    // Only this flag is reported to the services. Any other is just recorded in the profile, and
    // `cashReward` then goes unused.
    if (flag == TrackAchievementEarned)
    {
        if (CSocialManager* social = CSocialManager::FindInstance())
        {
            social->reportTrackAchievement(trackId, 0);
            social->postAchievement(AchievementAllTurns);
        }
        COnlineManager::GetInstance().setMyMultipleAchievement(trackId, 0);
        if (CTrackingManager* tracking = CTrackingManager::FindInstance())
            tracking->trackMultipleAchievement(trackId, 0, cashReward);
    }
    SetFlag(trackAchievements, trackId, flag);
}

void PlayerProfile::UnlockChampionshipAchievement(int32_t championshipId, size_t flag, int32_t cashReward)
{
    if (flag == 0)
    {
        if (CSocialManager* social = CSocialManager::FindInstance())
        {
            social->postAchievement(AchievementChampionship);
            social->reportChampionshipAchievement(championshipId, 0);
        }
        COnlineManager::GetInstance().setMyMultipleAchievement(championshipId, 0);
        if (CTrackingManager* tracking = CTrackingManager::FindInstance())
            tracking->trackChampionshipAchievement(championshipId, cashReward);
    }
    SetFlag(championshipAchievements, championshipId, flag);
}

bool PlayerProfile::HasTrackAchievement(int32_t trackId, size_t flag) const
{
    return HasFlag(trackAchievements, trackId, flag);
}

bool PlayerProfile::HasChampionshipAchievement(int32_t championshipId, size_t flag) const
{
    return HasFlag(championshipAchievements, championshipId, flag);
}

void PlayerProfile::ResetSchemeCounters()
{
    // The values come from a newly made OnlineData, so they follow its defaults if those change.
    // The rest of `online` stays as it is.
    const OnlineData defaults;
    online.SpentSch = defaults.SpentSch;
    online.MaxSch = defaults.MaxSch;
}

void PlayerProfile::RateData::StoreVersion(std::string_view version)
{
    const VersionNumbers numbers = ParseVersionNumbers(version);
    MajorVer = numbers.majorNumber;
    MinorVer = numbers.minorNumber;
}

bool PlayerProfile::RateData::IsNewVersion() const
{
    // A major number of -1 means that no version has been stored, which counts as new. Otherwise
    // any difference counts, including a step back to a lower version. After storing 1.4.2,
    // version 1.4.9 is not new, since only the first two numbers are compared.
    return MajorVer == -1 || ParseVersionNumbers(GetGameVersion()) != VersionNumbers{MajorVer, MinorVer};
}

// The two parts are separate whole numbers: "2.10.3" gives 2 and 10, which differs from "2.1". A
// text without a point, such as "3", gives 3 and 0.
VersionNumbers ParseVersionNumbers(std::string_view version)
{
    const size_t point = version.find('.');
    return {ReadLeadingNumber(version), point == version.npos ? 0 : ReadLeadingNumber(version.substr(point + 1))};
}

uint32_t PlayerProfile::GetOnlineGoldMedals(int32_t track)
{
    return GetMyOnlineProfile().getGoldMedals(track);
}

uint32_t PlayerProfile::GetOnlineSilverMedals(int32_t track)
{
    return GetMyOnlineProfile().getSilverMedals(track);
}

uint32_t PlayerProfile::GetOnlineBronzeMedals(int32_t track)
{
    return GetMyOnlineProfile().getBronzeMedals(track);
}

// Like the medal counts and ratings, this is read from the online profile and not from the saved
// career, so without a social manager it is that profile's default.
uint32_t GetLocalPlayerBestLap(int32_t trackId)
{
    return GetMyOnlineProfile().getBestLap(trackId);
}

uint32_t GetLocalPlayerRating()
{
    return GetMyOnlineProfile().getRating();
}

uint32_t GetLocalPlayerRatingGroup()
{
    return GetMyOnlineProfile().getRatingGroup();
}

/*
 * Builds the summary of a race from the facts that the game services report and sends it as a
 * career or an online event. Two documents, `m_raceSummary` and `m_eventSummary`, fill up member
 * by member and go out once their list of names is complete. Beside them `beginRaceSummary` puts a
 * provisional summary into the current profile, which `sendStoredRaceSummary` can send later
 * without a completeness check. Sending a live summary clears the stored one as well, so that the
 * same race is not reported from both places.
 */
#include "App/Core/SharedKeys.h"
#include "Online/CTrackingManager.h"
#include "Online/Tracking/TrackingCodes.h"
#include "Online/Tracking/TrackingGameServices.h"
#include "Profile/ProfileSaveManager.h"

#include <array>
#include <cmath>

namespace
{

namespace keys = SharedKeys::Tracking;
using TrackingCodes::OnOff;

constexpr TRACKING_EVENTS kCareerSummaryEvent = static_cast<TRACKING_EVENTS>(51906);
constexpr TRACKING_EVENTS kOnlineSummaryEvent = static_cast<TRACKING_EVENTS>(51907);

constexpr int32_t kResultWon = 111513;
constexpr int32_t kResultLost = 111514;
constexpr int32_t kResultAbandoned = 111515;
constexpr int32_t kModeTutorial = 119415;
constexpr int32_t kModeCareer = 109008;
constexpr int32_t kModeChallenge = 119416;
constexpr int32_t kModeTimeLimited = 109010;
constexpr int32_t kRaceTypeDefault = 113359;
constexpr std::array<int32_t, 6> kRaceTypes = {113360, 113359, 113363, 113361, 113362, 113365};
constexpr std::array<int32_t, 3> kBracketTypes = {120261, 120260, 120259};  ///< 0, 1, 2 or more ids
constexpr std::array<int32_t, 7> kChampionships = {117030, 117031, 117032, 117033, 117034, 117035, 123025};
constexpr std::array<int32_t, 4> kCameras = {119379, 119381, 119380, 119382};
constexpr int32_t kUnitsMetric = 119377;
constexpr int32_t kUnitsImperial = 119378;
constexpr int32_t kUpgradeNotOffered = 119398;

int32_t RaceTypeCode(const TrackingRaceFacts& race)
{
    // The range test keeps the table index valid. Event type 0 gives 113360, while -1, 6 and a
    // tutorial race of whatever type give the default 113359.
    if (race.tutorialRace || race.eventType < 0 || race.eventType >= static_cast<int32_t>(kRaceTypes.size()))
        return kRaceTypeDefault;
    return kRaceTypes[race.eventType];
}

int32_t Result(const TrackingRaceFacts& race, bool byWonFlag, int32_t won, int32_t abandoned)
{
    // Abandoning comes first, so an abandoned race counts as such even with `won` set or in first
    // place. Career races then go by the won flag, the other kinds by finishing first.
    if (abandoned)
        return kResultAbandoned;
    const bool success = byWonFlag ? won != 0 : race.place == 1;
    return success ? kResultWon : kResultLost;
}

/// The members that every race kind writes.
void FillCommon(Json::Value& summary, const TrackingRaceFacts& race, int32_t abandoned, int32_t result)
{
    const PlayerProfile& profile = GetCurrentProfile();
    const PlayerProfile::SettingsData& settings = profile.settings;
    TrackingGameServices* services = CTrackingManager::GetServices();

    summary[keys::kCarName] = race.carTrackingId;
    summary[keys::kCarPower] = race.carPower;
    summary[keys::kCashBalance] = Json::UInt(profile.career.Cash.Get());
    summary[keys::kCashEarned] = 0;
    // An abandoned race earns nothing, whatever place it held. Without services there is no reward
    // table to ask, and 0 keeps the member present, as the completeness check needs.
    summary[keys::kCoinsEarned] = abandoned || !services ? 0 : services->GetPlacementCoins(race.place);
    summary[keys::kXpEarned] = abandoned || !services ? 0 : services->GetPlacementXp(race.place);
    summary[keys::kPlace] = race.place;
    summary[keys::kResultParam] = result;
    summary[keys::kSetBrakeAssist] = OnOff(settings.DABreaks != 0);
    // The camera mode comes from the settings and is checked before it serves as an index; a value
    // outside 0 to 3 reports the first camera.
    summary[keys::kSetCamera] = settings.CamMode >= 0 && settings.CamMode < static_cast<int32_t>(kCameras.size())
                                    ? kCameras[settings.CamMode]
                                    : kCameras[0];
    summary[keys::kSetDisplayCt] = OnOff(settings.CameraTilt);
    summary[keys::kSetDisplayPc] = OnOff(settings.DspNavLine);
    summary[keys::kSetDisplayTo] = OnOff(settings.DspMap);
    summary[keys::kSetSteerAssist] = OnOff(settings.DASteer != 0);
    summary[keys::kSetUnits] = settings.Units == 0 ? kUnitsMetric : kUnitsImperial;
    // Whole seconds, rounded down: 61999 ms gives 61. A zero or negative time gives 0 and so does
    // not wrap to a huge unsigned number.
    summary[keys::kTimeSpent] = Json::UInt(race.raceTimeMs > 0 ? static_cast<uint32_t>(race.raceTimeMs / 1000) : 0);
    summary[keys::kTotalCashEarned] = Json::UInt(profile.stats.TrCashE);
    summary[keys::kTotalCoinsEarned] = Json::UInt(profile.stats.TrCoinsE);
}

bool IsComplete(const Json::Value& summary, std::span<const char* const> names)
{
    if (!summary.isObject())
        return false;
    // Only presence is tested, not the value, so a 0 or a null member counts as filled.
    for (const char* name : names)
    {
        if (!summary.isMember(name))
            return false;
    }
    return true;
}

Json::Value& StoredSummary()
{
    // A reference into the current profile: assigning to it changes the profile itself, and after
    // a change of profile it has to be fetched anew.
    return GetCurrentProfile().missionPlayed;
}

/// Copies the members one at a time in byte order of their names, trying to send after each.
void MergeInto(Json::Value& pending, const Json::Value& filled, CTrackingManager& manager, bool career)
{
    // A send in the middle of the loop empties `pending`. The members still to come then open a
    // new document, which stays until it is completed or `clearUnfinishedSummaries` drops it.
    for (const std::string& name : filled.getMemberNames())
    {
        if (!pending.isObject())
            pending = Json::Value(Json::objectValue);
        pending[name] = filled[name];
        if (career)
            manager.trySendRaceSummary();
        else
            manager.trySendEventSummary();
    }
}

}  // namespace

void CTrackingManager::fillCareerRaceSummary(Json::Value& summary, const TrackingRaceFacts& race, int32_t won,
                                             int32_t abandoned, int32_t result)
{
    FillCommon(summary, race, abandoned, result);
    // The count is clamped to the table: 5 ids read entry 2 and give 120259, a negative count
    // reads entry 0 and gives 120261. Races outside a bracket report 0.
    const bool bracketed = race.campaign && race.eventSelected && !race.tutorialRace;
    summary[keys::kBracketType] =
        bracketed ? kBracketTypes[std::clamp(race.bracketIdCount, 0, static_cast<int32_t>(kBracketTypes.size()) - 1)]
                  : 0;
    int32_t championship = 0;
    if (race.eventSelected && !race.tutorialRace)
    {
        // The index counts from 1: 3 gives 117032. Values outside 1 to 7 fall back to the first
        // championship, while 0 is reported when no event is selected or in a tutorial.
        const int32_t index = race.championshipIndex;
        championship = index >= 1 && index <= static_cast<int32_t>(kChampionships.size()) ? kChampionships[index - 1]
                                                                                          : kChampionships[0];
    }
    summary[keys::kChampionship] = championship;
    // Other career races do not get these three members here; they keep what `summary` already
    // holds, or stay missing until someone sets them.
    if (race.tutorialRace)
    {
        summary[keys::kInstUpd] = kUpgradeNotOffered;
        summary[keys::kInstUpdItName] = 0;
        summary[keys::kStarsEarned] = 0;
    }
    summary[keys::kRaceMode] = race.tutorialRace ? kModeTutorial : kModeCareer;
    summary[keys::kRaceType] = RaceTypeCode(race);
    summary[keys::kResult] = Result(race, true, won, abandoned);
}

void CTrackingManager::fillChallengeRaceSummary(Json::Value& summary, const TrackingRaceFacts& race, int32_t won,
                                                int32_t abandoned, int32_t result)
{
    FillCommon(summary, race, abandoned, result);
    summary[keys::kPlatinumStars] = 0;
    summary[keys::kRaceMode] = kModeChallenge;
    summary[keys::kRaceType] = kRaceTypeDefault;
    if (race.rating)
    {
        // The change is looked up by finishing place. With the changes 12, 5 and -8, place 2 adds
        // 5, while place 0 or 7 is not in the list and takes the last one, -8. An empty list
        // leaves the rating as it is.
        double rating = *race.rating;
        const std::vector<float>& changes = race.challengeRatingChanges;
        if (!changes.empty())
        {
            const bool inList = race.place >= 1 && race.place <= static_cast<int32_t>(changes.size());
            rating += inList ? changes[race.place - 1] : changes.back();
        }
        // The fraction is cut off. A negative sum becomes 0 first, because converting a negative
        // floating-point number to an unsigned type is undefined.
        summary[keys::kRatingPoints] = Json::UInt(rating > 0 ? static_cast<uint32_t>(rating) : 0);
    }
    else
    {
        summary[keys::kRatingPoints] = Json::UInt(0);
    }
    summary[keys::kResult] = Result(race, false, won, abandoned);
    summary[keys::kTleMissionName] = 0;
}

void CTrackingManager::fillTimeLimitedRaceSummary(Json::Value& summary, const TrackingRaceFacts& race, int32_t won,
                                                  int32_t abandoned, int32_t result)
{
    FillCommon(summary, race, abandoned, result);
    summary[keys::kRaceMode] = kModeTimeLimited;
    summary[keys::kRaceType] = RaceTypeCode(race);
    // The rating goes in as the facts give it, without the change per place that a challenge adds.
    if (race.rating)
        summary[keys::kRatingPoints] = Json::UInt(*race.rating);
    else
        summary[keys::kRatingPoints] = 0;
    summary[keys::kResult] = Result(race, false, won, abandoned);
    summary[keys::kSocialPrimaryEvent] = 0;
    summary[keys::kTleMissionName] = race.tleMissionName;
}

bool CTrackingManager::fillSummary(Json::Value& summary, const TrackingRaceFacts& race, int32_t won, int32_t abandoned,
                                   int32_t result)
{
    // Without a race the document stays untouched, and the false result tells the caller that
    // there is nothing to merge.
    switch (race.kind)
    {
    case TrackingRaceFacts::Kind::Challenge: fillChallengeRaceSummary(summary, race, won, abandoned, result); break;
    case TrackingRaceFacts::Kind::TimeLimited: fillTimeLimitedRaceSummary(summary, race, won, abandoned, result); break;
    case TrackingRaceFacts::Kind::Career: fillCareerRaceSummary(summary, race, won, abandoned, result); break;
    case TrackingRaceFacts::Kind::None: return false;
    }
    return true;
}

void CTrackingManager::setRaceSummaryParam(const std::string& name, const Json::Value& value)
{
    // After a send the document is null, so it is made an object again before the member goes in.
    // The new member may be the last one missing, hence the attempt to send right after it.
    if (!m_raceSummary.isObject())
        m_raceSummary = Json::Value(Json::objectValue);
    m_raceSummary[name] = value;
    trySendRaceSummary();
}

void CTrackingManager::setEventSummaryParam(const std::string& name, const Json::Value& value)
{
    if (!m_eventSummary.isObject())
        m_eventSummary = Json::Value(Json::objectValue);
    m_eventSummary[name] = value;
    trySendEventSummary();
}

void CTrackingManager::setSummaryParam(const std::string& name, const Json::Value& value)
{
    TrackingGameServices* services = GetServices();
    // Without services there is no telling which summary is active, and the value goes to the
    // online one.
    if (services && services->IsCareerSummaryActive())
        setRaceSummaryParam(name, value);
    else
        setEventSummaryParam(name, value);
}

void CTrackingManager::trySendRaceSummary()
{
    if (!IsComplete(m_raceSummary, keys::kCareerRaceSummary))
        return;
    const PlayerProfile& profile = GetCurrentProfile();
    // The totals may have moved since `FillCommon` read them, so both are read again just before
    // sending. This comes after the check, so a summary that lacks them is not completed by it.
    m_raceSummary[keys::kTotalCashEarned] = Json::UInt(profile.stats.TrCashE);
    m_raceSummary[keys::kTotalCoinsEarned] = Json::UInt(profile.stats.TrCoinsE);
    addEvent(kCareerSummaryEvent, m_raceSummary);
    m_raceSummary = Json::Value();
    StoredSummary() = Json::Value();
}

void CTrackingManager::trySendEventSummary()
{
    if (!IsComplete(m_eventSummary, keys::kOnlineRaceSummary))
        return;
    // The totals go out as they were collected; the refresh of the career summary has no
    // counterpart here.
    addEvent(kOnlineSummaryEvent, m_eventSummary);
    m_eventSummary = Json::Value();
    StoredSummary() = Json::Value();
}

void CTrackingManager::updateRaceSummary(int32_t won, int32_t abandoned, int32_t result)
{
    TrackingGameServices* services = GetServices();
    if (!services)
        return;
    const TrackingRaceFacts race = services->GetRaceFacts();
    // The members are first filled into a document of their own, so that the merge can add them
    // one at a time and overwrite older values of the same name.
    Json::Value filled(Json::objectValue);
    if (!fillSummary(filled, race, won, abandoned, result))
        return;
    const bool career = race.kind == TrackingRaceFacts::Kind::Career;
    MergeInto(career ? m_raceSummary : m_eventSummary, filled, *this, career);
}

void CTrackingManager::beginRaceSummary(int32_t won, int32_t abandoned, int32_t result)
{
    TrackingGameServices* services = GetServices();
    Json::Value& stored = StoredSummary();
    if (services)
    {
        const TrackingRaceFacts race = services->GetRaceFacts();
        const bool career = race.kind == TrackingRaceFacts::Kind::Career;
        if (race.kind != TrackingRaceFacts::Kind::None)
        {
            // Works on a copy: members set before the race, such as those of `setSummaryParam`,
            // are taken along, and the live document stays as it was and is not sent.
            Json::Value copy = career ? m_raceSummary : m_eventSummary;
            if (!copy.isObject())
                copy = Json::Value(Json::objectValue);
            fillSummary(copy, race, won, abandoned, result);
            // The stored summary starts with no stars earned. The career name is used for career
            // races, the platinum one for challenge and time-limited races.
            copy[career ? keys::kStarsEarned : keys::kPlatinumStars] = 0;
            stored = std::move(copy);
        }
    }
    // Without services or without a race an older stored document survives up to this point and
    // just gets the two upgrade members below.
    if (!stored.isObject())
        stored = Json::Value(Json::objectValue);
    stored[keys::kInstUpd] = kUpgradeNotOffered;
    stored[keys::kInstUpdItName] = 0;
}

void CTrackingManager::sendStoredRaceSummary()
{
    Json::Value& stored = StoredSummary();
    // A value of another type and an empty object are both reset to null, and nothing is sent.
    if (!stored.isObject() || stored.empty())
    {
        stored = Json::Value();
        return;
    }
    // `find` wants the end of the name, and `sizeof` counts the closing zero, hence the -1. This
    // works because the key is an array; for a pointer `sizeof` would give the size of the
    // pointer.
    const Json::Value* mode = stored.find(keys::kRaceMode, keys::kRaceMode + sizeof(keys::kRaceMode) - 1);
    // A missing or non-integral mode becomes 0, which matches none of the modes below, so the
    // summary is dropped without being sent.
    const int32_t raceMode = mode && mode->isIntegral() ? static_cast<int32_t>(mode->asLargestInt()) : 0;
    // The copy has to come first, because `stored` refers to the profile's own document, which the
    // next line empties.
    Json::Value summary = stored;
    stored = Json::Value();
    // The stored document does not say which of the two events it belongs to; its race mode
    // decides.
    if (raceMode == kModeChallenge || raceMode == kModeTimeLimited)
        addEvent(kOnlineSummaryEvent, summary);
    else if (raceMode == kModeCareer || raceMode == kModeTutorial)
        addEvent(kCareerSummaryEvent, summary);
}

void CTrackingManager::clearUnfinishedSummaries()
{
    // Set as the race is chosen, before it loads: they belong to the coming race.
    constexpr const char* kChosenBeforeLoading[] = {keys::kBoostNo, keys::kSocialPrimaryEvent};
    for (Json::Value* summary : {&m_raceSummary, &m_eventSummary})
    {
        // Starts as null and turns into an object with the first member kept. With nothing to keep
        // it stays null, which the setters and the completeness check handle.
        Json::Value kept;
        for (const char* name : kChosenBeforeLoading)
        {
            if (summary->isObject() && summary->isMember(name))
                kept[name] = (*summary)[name];
        }
        *summary = std::move(kept);
    }
}

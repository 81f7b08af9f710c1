/*
 * Turns a finished race into rewards, stored results and reports. ApplyRaceResult is the main
 * path: it pays for the place, has UpdateEventProgress store the medal and stars, then informs the
 * event queue, social and crew systems. The medal must be stored before the checks for a complete
 * championship or bracket, because these read the event records. Events outside the brackets go on
 * to ApplyTimeLimitedEventProgress, and daily races are paid by ApplyDailyRaceRewards instead. The
 * paths share m_finalPlace and the current profile.
 */
#include "App/Game.h"
#include "Data/GameDataManager.h"
#include "Menus/MainMenu/MenuMain.h"
#include "Online/CCrmEventQueue.h"
#include "Online/CSocialManager.h"
#include "Online/CTrackingManager.h"
#include "Profile/Achievements/AchievementsManager.h"
#include "Profile/Crew/CrewManager.h"
#include "Profile/Events/TimeLimitedEventManager.h"
#include "Profile/PlayerProfile.h"
#include "Profile/ProfileSaveManager.h"
#include "States/StateMachine.h"

#include <json/value.h>

#include <algorithm>

namespace
{

/// Coins and cash of a daily race's reward.
enum class RewardKind : int
{
    None = -1,
    Coins = 0,
    Cash = 1,
};

/// A place that no race gives still counts for the stars: as just off the podium.
constexpr int kPlaceWithoutPodium = 4;

// The test for -1 comes first, so no bracket is looked up when no event is selected, and such a
// race does not count as an event without a bracket.
bool HasNoBracket(const GameDataManager& data, int eventId)
{
    return eventId != -1 && data.GetRaceEventBracketId(eventId) == kNoBracket;
}

// Closes the pair opened by the start_mission event of StartRaceEvent; both carry the event id as
// the mission. Without an event queue the report is dropped.
void SendFinishMission(int eventId, bool won)
{
    CCrmEventQueue* crm = CCrmEventQueue::FindInstance();
    if (!crm)
        return;
    Json::Value parameters(Json::objectValue);
    parameters["mission"] = eventId;
    parameters["success"] = won;
    crm->pushEvent("finish_mission", parameters);
}

/// Whether every event of the list has a medal; the test stops at the first without one.
bool AllHaveResults(const PlayerProfile& profile, const std::vector<int>& eventIds)
{
    // An id without a record counts as having no medal, while an empty list gives true.
    return std::ranges::all_of(eventIds, [&](int id) {
        const PlayerProfile::EventData* record = profile.FindEventData(id);
        return record && record->HasResult();
    });
}

bool IsFirstFinish(const PlayerProfile& profile, int eventId)
{
    const PlayerProfile::EventData* record = profile.FindEventData(eventId);
    return record && record->IsFirstFinish();
}

}  // namespace

void Game::ApplyRaceResult(int eventId)
{
    PlayerProfile& profile = GetCurrentProfile();
    GameDataManager& data = GetGameDataManager();
    const bool withoutBracket = HasNoBracket(data, eventId);

    if (!profile.settings.TutPwnd)
        profile.settings.TutPwnd = true;

    AchievementsManager& achievements = GetAchievementsManager();
    // Runs ahead of the bonus reads and of ApplyRaceEnd. It is needed for a daily race too, whose
    // ApplyRaceEnd is called from ApplyDailyRaceRewards.
    achievements.BuildEndRaceList();
    if (!m_dailyRace)
    {
        // A place outside the reward tables adds 0, so the achievements' bonus is then all that is
        // paid.
        const int xp = GetPlacementXP(m_finalPlace) + achievements.GetBonusXP();
        const int coins = GetPlacementCurrency(m_finalPlace) + achievements.GetBonusCurrency();
        // The sum is raised to 0 before it becomes unsigned; -5 would otherwise turn into
        // 4294967291.
        profile.AddXP(static_cast<uint32_t>(std::max(xp, 0)));
        profile.AddCurrency(coins, 0, false, true);
    }

    // Should an event be both a campaign event and one without a bracket, the campaign branch
    // below takes it and the time-limited step is skipped.
    const bool campaign = eventId != -1 && m_campaign;
    if (campaign || withoutBracket)
        if (PlayerProfile::EventData* record = profile.FindEventData(eventId))
            record->lastRank = m_finalPlace;

    const int carId = GetCarSettings(0).carId;
    if (campaign)
    {
        const bool won = UpdateEventProgress(eventId);
        SendFinishMission(eventId, won);
        CSocialManager* social = CSocialManager::FindInstance();
        if (won)
        {
            if (social)
                social->postCompleteEvent(eventId, carId);
            // RollOver goes before the count, as in StartRaceEvent, so that the win is added to
            // the figures it leaves behind.
            profile.stats.DailyStats.RollOver();
            ++profile.stats.DailyStats.SuccCamp;
            const CComponentChampionship& championship =
                data.GetChampionshipByIndex(data.GetChampionshipIndexOfEvent(eventId));
            std::vector<int> events;
            for (const CContainerEvent& event : championship.m_events)
                events.push_back(event.m_eventId);
            // Two conditions must meet: all events of the championship have a medal, and the event
            // just run is a first finish. The second keeps a replay from posting the championship
            // again.
            if (social && AllHaveResults(profile, events) && IsFirstFinish(profile, eventId))
                social->postCompleteChampionship(championship.m_id, carId);
        }
        const int bracketId = data.GetRaceEventBracketId(eventId);
        if (social && AllHaveResults(profile, data.GetBracketGroup(bracketId)))
            social->postCompleteBracket(bracketId, carId);
        // Once OnePassed is set, a win turns RateRace on while BtnClicks is below 1. After a click
        // it takes the value of FivePassed, which can also turn it off.
        if (profile.rate.OnePassed && won)
            profile.rate.RateRace = profile.rate.BtnClicks < 1 ? true : profile.rate.FivePassed;
        // Done for a lost race as well as a won one, and only after UpdateEventProgress has stored
        // this race's result.
        const int championshipOrder = data.GetChampionshipIndexOfEvent(eventId);
        if (PlayerProfile::ChampionshipData* record =
                profile.FindChampionshipData(data.GetChampionshipByIndex(championshipOrder).m_id))
            record->Update();
    }
    else if (withoutBracket)
    {
        const bool won = UpdateEventProgress(eventId);
        SendFinishMission(eventId, won);
        ApplyTimeLimitedEventProgress(m_timeLimitedEventId, eventId);
    }

    // A daily race's statistics are counted once, with its reward.
    if (!m_dailyRace)
        achievements.ApplyRaceEnd(eventId);
    // Used boosts are removed at the very end, whether the race was won or lost.
    if (eventId > 0)
        data.GetCrewManager().RemoveUsedBoosts(data.GetRaceEventType(eventId), withoutBracket);
}

// Stores the race's medal and stars and returns whether it counts as won. A timed event is won
// through g_raceWon and records its finish only then; other types record each finish, and medals 1
// to 3 are a win. The best stars are handed over on both paths.
bool Game::UpdateEventProgress(int eventId)
{
    PlayerProfile& profile = GetCurrentProfile();
    GameDataManager& data = GetGameDataManager();
    const RaceType type = data.GetRaceEventType(eventId);
    // A multiplier of 0 is read as 1, the neutral factor.
    const int multiplier = m_starMultiplier == 0 ? 1 : m_starMultiplier;
    const int position = m_finalPlace < 1 ? kPlaceWithoutPodium : m_finalPlace;
    const int stars = GameDataManager::ComputeEventStars(type, position, multiplier, HasNoBracket(data, eventId));

    auto recordFinish = [&] {
        // The earlier medal has to be read before RecordEventResult stores the new one. Only an
        // event that had none touches the menu's unlock flag, and the flag is cleared if this
        // finish brought no medal either.
        const uint32_t had = profile.GetEventBestMedal(eventId);
        const uint32_t medal = profile.RecordEventResult(eventId, type, position);
        m_lastMedalResult = static_cast<int32_t>(medal);
        if (had == 0)
            MenuMain::SetNewEventUnlocked(medal != 0);
        return medal;
    };

    bool won = false;
    if (IsTimedEventType(type))
    {
        if (g_raceWon)
        {
            recordFinish();
            won = true;
        }
        profile.SetEventBest(eventId, stars);
    }
    else
    {
        const uint32_t medal = recordFinish();
        profile.SetEventBest(eventId, stars);
        won = medal >= 1 && medal <= 3;
    }
    return won;
}

// Marks the prize tiers that the player's star total has reached. It needs both ids and an event
// outside the brackets; otherwise it returns early and leaves m_timeLimitedEventId as it was.
void Game::ApplyTimeLimitedEventProgress(int timeLimitedEventId, int eventId)
{
    GameDataManager& data = GetGameDataManager();
    if (timeLimitedEventId == -1 || eventId == -1 || data.GetRaceEventBracketId(eventId) != kNoBracket)
        return;

    TimeLimitedEventManager* events = TimeLimitedEventManager::FindInstance();
    // Without a manager the total is 0, and that 0 is still sent to the tracking below.
    const int total = events ? events->GetEventTotal(timeLimitedEventId) : 0;
    if (CTrackingManager* tracking = CTrackingManager::FindInstance())
        tracking->setEventSummaryParam("platinum_stars", total);

    const CComponentTimeLimitedEvent* event = events ? events->FindEvent(timeLimitedEventId) : nullptr;
    PlayerProfile::TimeLimitedEventData* record = GetCurrentProfile().FindTimeLimitedEventData(timeLimitedEventId);
    if (event && record)
    {
        auto mark = [&](int tier, int stars) {
            // Only a status of 0 moves to 1, so a tier that has gone further is not set back. With
            // a total of 12 and tiers at 5, 10 and 15 stars, the first two are marked and the
            // third stays at 0.
            if (record->TLstatus[tier] == 0 && total >= stars)
                record->TLstatus[tier] = 1;
        };
        mark(2, event->m_coinPrizeStars);
        mark(1, event->m_cashPrizeStars);
        mark(0, event->m_value2);
    }
    // Cleared even when no event or record was found, so a later call with this member does
    // nothing until a new id is set.
    m_timeLimitedEventId = -1;
}

// A type of -1 means no daily race and skips the payment, the statistics and the save together.
// Any other type runs the last two even when the place earns nothing.
void Game::ApplyDailyRaceRewards(int dailyRaceType)
{
    if (dailyRaceType == -1)
        return;

    int kind = static_cast<int>(RewardKind::None);
    int amount = 0;
    GetDailyRaceRewardAmounts(m_finalPlace, kind, amount);
    PlayerProfile& profile = GetCurrentProfile();
    if (kind == static_cast<int>(RewardKind::Cash))
        profile.AddCurrency(0, amount, false, true);
    else if (kind == static_cast<int>(RewardKind::Coins))
        profile.AddCurrency(amount, 0, false, true);

    GetAchievementsManager().ApplyRaceEnd(-1);
    // Saved last, so that the stored profile holds both the reward and the statistics.
    GetProfileSaveManager().SaveCurrentProfile(true);
}

// Places other than 1 to 3 leave kind and amount untouched, so the caller must set them
// beforehand, as ApplyDailyRaceRewards does with None and 0.
void Game::GetDailyRaceRewardAmounts(int position, int& kind, int& amount)
{
    const PlayerProfile::DailyRace& race = GetCurrentProfile().GetDailyRace(m_dailyRaceType);
    switch (position)
    {
    case 1: kind = race.DR1Type, amount = race.DR1st; break;
    case 2: kind = race.DR2Type, amount = race.DR2nd; break;
    case 3: kind = race.DR3Type, amount = race.DR3rd; break;
    default: break;
    }
}

void Game::GoToRaceResults()
{
    ChangeState(eMenus::Results501, 1);
}

bool Game::IsFirstRaceTutorialPending()
{
    return !GetCurrentProfile().IsTutorialDone(TutorialStep::FirstCar);
}

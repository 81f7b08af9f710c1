/*
 * Prepares a race from an event's data. StartRaceEvent stores the event id, lap and opponent
 * counts, reward tables, star multiplier and car slots, which the race and its results read later,
 * and it counts the start in the profile. Slot 0 of the car settings is the player's; the others
 * are drawn at random from the event's candidates. Reward tables can also be set directly through
 * SetPlacementRewards, and are read by place, counted from 1.
 */
#include "App/Core/GameRandom.h"
#include "App/Game.h"
#include "Data/CarManager.h"
#include "Data/GameDataManager.h"
#include "Data/TrackList.h"
#include "Online/CCrmEventQueue.h"
#include "Profile/Crew/CrewManager.h"
#include "Profile/Economy/PriceManager.h"
#include "Profile/PlayerProfile.h"
#include "Profile/ProfileSaveManager.h"
#include "Race/Opponents/OpponentCarSettings.h"

#include <json/value.h>

#include <algorithm>

namespace
{

/// A reward list of 20 positions: positions past the list's end take its last entry, an empty list gives 0.
void FillPlacements(std::array<int32_t, kPlacementCount>& placements, const std::vector<int>& values)
{
    // With three values, positions 0 to 2 take their own and positions 3 to 19 repeat the third.
    for (int position = 0; position < kPlacementCount; ++position)
    {
        if (values.empty())
            placements[position] = 0;
        else
            placements[position] = values[std::min<size_t>(position, values.size() - 1)];
    }
}

}  // namespace

void Game::StartRaceEvent(int eventId)
{
    PlayerProfile& profile = GetCurrentProfile();
    GameDataManager& data = GetGameDataManager();
    GetCarManager();

    // Passing -1 starts the event already selected. The id is stored before anything else uses it,
    // so the set-up and the results refer to the same event.
    if (eventId == -1)
        eventId = m_raceEventId;
    m_raceEventId = eventId;
    if (PriceManager* prices = PriceManager::FindInstance())
        prices->SetRaceInProgress(true);
    if (CCrmEventQueue* crm = CCrmEventQueue::FindInstance())
    {
        Json::Value parameters(Json::objectValue);
        parameters["mission"] = eventId;
        crm->pushEvent("start_mission", parameters);
    }

    const CComponentRaceEvent& event = data.GetRaceEvent(eventId);
    const RaceType type = event.m_eventType;
    m_eventType = static_cast<int>(type);
    profile.CountRaceTypePlayed(type);

    int laps = event.m_laps;
    // Despite the getter's name, the value serves here as the number of opponents.
    int opponents = data.GetRaceEventAltLaps(eventId);
    // The type can override the event's figures: a knockout with 5 opponents runs 6 laps whatever
    // m_laps holds, a qualification has no opponents and a one-on-one has exactly one.
    switch (type)
    {
    case RaceType::Qualification: opponents = 0; break;
    case RaceType::Knockout: laps = opponents + 1; break;  // one car drops out at each lap
    case RaceType::OneOnOne: opponents = 1; break;
    default: break;
    }
    SetLapCount(laps);
    s_opponentCount = std::min(opponents, kMaxOpponents);

    // Places count from 1 and the tables from 0, so the reward of place 1 goes into entry 0.
    for (int position = 1; position <= kPlacementCount; ++position)
    {
        m_placementCoins[position - 1] = data.GetEventPlacementReward1(eventId, position);
        m_placementXP[position - 1] = data.GetEventPlacementReward2(eventId, position);
    }
    // The bonus is fixed at the start of the race; UpdateEventProgress uses this copy when it
    // computes the stars.
    m_starMultiplier = data.GetCrewManager().GetStarsBonus();
    s_eventFlag = data.GetRaceEventFlag2(eventId);

    std::vector<CarSettings> candidates;
    BuildEventCarSettings(eventId, candidates);
    FillOpponentSlots(candidates);

    // The draw above leaves slot 0 alone, so this is still the player's car. A car without a
    // record in the profile is not counted.
    if (PlayerProfile::CarsData* car = profile.GetCarData(m_carSettings[0].carId))
        ++car->Nm;
    profile.stats.DailyStats.RollOver();
    ++profile.stats.DailyStats.Camp;

    const int trackId = event.m_trackId;
    m_trackIndex = FindTrackIndex(GetTrackList(), trackId);
    profile.CountTrackPlayed(trackId);
    if (PlayerProfile::EventData* record = profile.FindEventData(eventId))
        ++record->timesPlayed;
}

// Fills each slot from 1 up, whatever the opponent count is. The draws are independent, so a car
// can appear more than once. With 3 candidates, a random number of 7 picks index 1.
void Game::FillOpponentSlots(const std::vector<CarSettings>& candidates)
{
    // With no candidate the slots keep what they hold: there is nothing to draw from.
    if (candidates.empty())
        return;
    for (int slot = 1; slot < kCarSettingsSlots; ++slot)
    {
        const size_t pick = static_cast<size_t>(GameRandomState.Next()) % candidates.size();
        m_carSettings[slot] = candidates[pick];
    }
}

void Game::SetOpponentCount(int count)
{
    s_opponentCount = std::min(count, kMaxOpponents);
}

void Game::SetLapCount(int laps)
{
    s_lapCount = laps;
}

// A slot out of range is clamped and not refused: -1 gives slot 0, and too high a number gives the
// last slot. The result refers to the game's own array, so writing through it changes the race's
// set-up, which is how SetCarSettings works.
CarSettings& Game::GetCarSettings(int slot)
{
    return m_carSettings[std::clamp(slot, 0, kCarSettingsSlots - 1)];
}

void Game::SetCarSettings(int slot, const CarSettings& settings)
{
    GetCarSettings(slot) = settings;
}

void Game::SetPlacementRewards(const std::vector<int>& coins, const std::vector<int>& xp)
{
    FillPlacements(m_placementCoins, coins);
    FillPlacements(m_placementXP, xp);
}

// Place 0 and places past kPlacementCount pay 0, so a race without a valid place needs no test by
// the caller.
int Game::GetPlacementCurrency(int position) const
{
    return position >= 1 && position <= kPlacementCount ? m_placementCoins[position - 1] : 0;
}

int Game::GetPlacementXP(int position) const
{
    return position >= 1 && position <= kPlacementCount ? m_placementXP[position - 1] : 0;
}

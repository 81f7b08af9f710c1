/*
 * Follows one race and turns what the player does into coins, XP and a list of rewards for the
 * results. ResetForRace puts a fresh record into m_race, which the other methods share. Update
 * then samples the car on each call, while turns, laps and contacts arrive through their own
 * methods. Overtakes, the lead, clean turns and best laps add their coins at once through
 * PayLiveBonus. BuildEndRaceList closes the account, and the text and sharing methods work on what
 * it leaves behind.
 */
#include "Profile/Achievements/AchievementsManager.h"

#include "App/Text/StringManager.h"
#include "Data/DataBase.h"
#include "Data/KeyedList.h"
#include "Data/TrackList.h"
#include "Profile/ProfileHooks.h"
#include "Profile/ProfileSaveManager.h"
#include "Profile/ProfileTexts.h"
#include "Profile/Saturate.h"
#include "Sound/SoundNames.h"

#include <cstdio>

namespace
{

constexpr float kCleanTurnMaxOffset = 4.0f;         ///< m
// About 30.6 degrees to either side of the line.
constexpr float kCleanTurnMaxHeading = 0.5340708f;  ///< rad

bool IsOnCleanLine(const ProfileGameHooks::PlayerCar& car)
{
    return car.isOnAsphalt && std::abs(car.lateralOffset) < kCleanTurnMaxOffset &&
           std::abs(car.headingToLine) <= kCleanTurnMaxHeading;
}

// A count of 0 or 1 gives the bare title; 3 gives "3x " and the title.
std::string WithCount(int32_t count, const std::string& title)
{
    return count < 2 ? title : std::to_string(count) + "x " + title;
}

}  // namespace

void AchievementsManager::ResetForRace()
{
    const ProfileGameHooks::Race race = ProfileGameHooks::Get().GetRace();
    m_race = RaceRecord();
    m_race.raceType = race.raceType;
    m_race.controlMethod = DataBase::GetInstance().ReadInt(eDBLabel::ControlMethod);
    // With index -1 there is no track to look up, and trackId keeps the default of a new record.
    if (race.trackIndex != -1)
        m_race.trackId = GetTrackIdAt(GetTrackList(), race.trackIndex);
    ProfileMenuHooks::Get().ClearDynamicXPPopUps();
}

bool AchievementsManager::HasOpponents() const
{
    return m_race.raceType != RaceType::Qualification;
}

// A slot without a template yields an empty reward, so callers can read coins and XP without a
// null check.
const CTemplateRaceReward& AchievementsManager::GetSlotReward(int32_t slot) const
{
    return OrEmpty(FindBy(m_raceRewards, &CTemplateRaceReward::m_slot, slot));
}

void AchievementsManager::PayLiveBonus(ERaceRewardType slot)
{
    const int32_t coins = GetSlotReward(slot).m_coins;
    m_race.bonusCoins += coins;
    ProfileMenuHooks::Get().ShowDynamicXP(slot, coins);
}

void AchievementsManager::Update()
{
    const ProfileGameHooks::PlayerCar car = ProfileGameHooks::Get().GetPlayerCar();
    // The first call of a race only takes the starting values. Places are not compared yet,
    // because m_lastPlace may still hold the end of the previous race.
    if (!m_race.started)
    {
        const PlayerProfile& profile = GetCurrentProfile();
        m_levelAtStart = ClampToInt(profile.career.Lvl);
        m_progressAtStart = static_cast<float>(profile.GetLevelProgress());
        m_carId = car.carId;
        m_race.started = true;
    }
    else if (HasOpponents())
    {
        FollowPlace(car.place);
    }
    m_lastPlace = car.place;

    // One sample off the line spoils the turn for good; turnClean is not raised again before the
    // next turn is entered.
    if (m_race.turnActive && !IsOnCleanLine(car))
        m_race.turnClean = false;
    m_race.distance += car.stepDistance;
    // The sum is cut to a whole number, so 1.3 is kept as 1. The cap of 255 is needed because
    // converting a larger float to uint8_t is undefined.
    if (const float assists = car.brakingAssist + car.steeringAssist; assists > m_race.maxAssist)
        m_race.maxAssist = static_cast<uint8_t>(std::min<float>(assists, UINT8_MAX));
}

void AchievementsManager::FollowPlace(int32_t place)
{
    // Pays once for each place gained since the last sample: from 5th to 3rd the loop runs for 3
    // and 4, which makes two overtakes. When places are lost it does not run. Update must store
    // the new place after this call, not before.
    for (int32_t passed = place; passed < m_lastPlace; ++passed)
    {
        ++m_race.overtakes;
        PayLiveBonus(RewardOvertake);
    }
    if (place == 1 && !m_race.leadTaken)
    {
        PayLiveBonus(RewardLeadTaken);
        m_race.leadTaken = true;
    }
}

void AchievementsManager::OnChallengingTurnEnter(int32_t turnId)
{
    // A turn already driven cleanly is not opened again, so it can pay only once per race.
    if (m_race.turns[turnId])
        return;
    m_race.turnActive = true;
    m_race.turnClean = true;
}

void AchievementsManager::OnChallengingTurnExit(int32_t turnId)
{
    if (m_race.turnActive && m_race.turnClean)
    {
        m_race.turns[turnId] = true;
        PayLiveBonus(RewardCleanTurn);
        // The test for equality fires when the last missing turn is added, not on later exits.
        if (++m_race.cleanTurns == m_turnCount)
            CheckAchievement(AchievementAllTurns);
    }
    // Closing the turn stops Update from judging it, and an exit without a matching enter then
    // pays nothing.
    m_race.turnActive = false;
}

void AchievementsManager::OnLapTime(uint32_t lapTimeMs, bool lastLap)
{
    // Equalling the best time is not enough; the lap must be faster.
    if (lapTimeMs >= GetLocalPlayerBestLap(m_race.trackId))
        return;
    m_race.newBestLapMs = lapTimeMs;
    PayLiveBonus(RewardBestLap);
    ++m_race.bestLapBeats;
    if (ProfileGameHooks& game = ProfileGameHooks::Get(); !lastLap && game.IsSoundReady())
        game.PlayVoiceOver(sound_event::kVoiceFastestLap);
}

void AchievementsManager::MarkCar(const PhysicCar* car)
{
    // Contact counts even when no car is given; then there is just nothing to add to touchedCars.
    m_race.hadContact = true;
    if (car)
        m_race.touchedCars.insert(car);
}

void AchievementsManager::OnControlMethodChanged(int32_t method)
{
    // Switching back to the first method does not clear the flag.
    if (method != m_race.controlMethod)
        m_race.controlChanged = true;
}

void AchievementsManager::SetRaceTopSpeed(bool byPlayer, float speedKmh)
{
    m_race.topSpeedByPlayer = byPlayer;
    m_race.topSpeedKmh = speedKmh;
}

void AchievementsManager::BuildEndRaceList()
{
    // The order here is the order of the list in the results. Without opponents, a race free of
    // contact earns nothing.
    const std::pair<ERaceRewardType, bool> candidates[] = {
        {RewardFinished, m_race.started},
        {RewardNoContact, !m_race.hadContact && HasOpponents()},
        {RewardBestLap, m_race.bestLapBeats > 0},
        {RewardTopSpeed, m_race.topSpeedByPlayer},
        {RewardLeadTaken, m_race.leadTaken && HasOpponents()},
        {RewardOvertake, m_race.overtakes > 0},
        {RewardCleanTurn, m_race.cleanTurns > 0},
    };

    // The list and the XP start from nothing, but bonusCoins continues from the live total. Call
    // this once per race, or the coins added below are counted twice.
    m_race.endRaceList.clear();
    m_race.bonusXP = 0;
    for (const auto& [slot, earned] : candidates)
    {
        if (!earned)
            continue;
        m_race.endRaceList.push_back({.slot = slot});
        // The other bonuses' coins were counted as they happened, and finishing is paid by the placement.
        if (slot == RewardNoContact || slot == RewardTopSpeed)
            m_race.bonusCoins += GetRewardValue(slot);
        if (slot != RewardFinished)
            m_race.bonusXP += GetRewardXP(slot);
    }
}

/// As often as the bonus was paid in the race, so that what the results show is what the balance received.
int32_t AchievementsManager::CountOccurrences(int32_t slot) const
{
    switch (slot)
    {
    case RewardOvertake: return m_race.overtakes;
    case RewardCleanTurn: return m_race.cleanTurns;
    case RewardBestLap: return m_race.bestLapBeats;
    // These rewards are earned at most once. The 1 does not prove that they were earned;
    // BuildEndRaceList checks that first.
    default: return 1;
    }
}

int32_t AchievementsManager::GetRewardValue(int32_t slot) const
{
    // Four overtakes at 50 coins give 200, the same sum that four calls of PayLiveBonus added.
    return CountOccurrences(slot) * GetSlotReward(slot).m_coins;
}

int32_t AchievementsManager::GetRewardXP(int32_t slot) const
{
    return CountOccurrences(slot) * GetSlotReward(slot).m_xp;
}

std::string AchievementsManager::GetProgressText(int32_t slot, bool final)
{
    // Each call that is not final moves the shown counter one step towards the total. With three
    // overtakes, successive calls show the title, "2x", "3x" and then stay at "3x". A final call
    // shows the total at once and leaves the counter alone.
    const auto countUp = [](int32_t& shown, int32_t total) { return shown = std::min(shown + 1, total); };
    const std::string title = FindTextOrEmpty(GetSlotReward(slot).m_textId);
    switch (slot)
    {
    case RewardOvertake:
        return WithCount(final ? m_race.overtakes : countUp(m_race.overtakesShown, m_race.overtakes), title);
    case RewardCleanTurn:
        return std::to_string(final ? m_race.cleanTurns : countUp(m_race.cleanTurnsShown, m_race.cleanTurns)) + '/' +
               std::to_string(m_turnCount) + ' ' + title;
    case RewardBestLap: return WithCount(m_race.bestLapBeats, title);
    default: return title;
    }
}

std::string AchievementsManager::GetRewardInfoText(int32_t slot) const
{
    if (slot == RewardBestLap)
        return FormatRaceTime(ClampToInt(m_race.newBestLapMs));
    if (slot != RewardTopSpeed)
        return {};
    char text[64];
    // The number is rounded and padded to three places, so 87.4 becomes "87" behind two spaces.
    std::snprintf(text, sizeof(text), " %3.0f KPH", m_race.topSpeedKmh);
    return text;
}

bool AchievementsManager::HasEndRaceEntry(int32_t slot) const
{
    return FindBy(m_race.endRaceList, &EndRaceAchievementStruct::slot, slot) != nullptr;
}

SharingStatus AchievementsManager::GetEndRaceValue(int32_t slot) const
{
    // A slot missing from the list gives the status of an empty entry; HasEndRaceEntry tells the
    // two cases apart.
    return OrEmpty(FindBy(m_race.endRaceList, &EndRaceAchievementStruct::slot, slot)).status;
}

void AchievementsManager::SetEndRaceValue(int32_t slot, SharingStatus status)
{
    if (EndRaceAchievementStruct* entry = FindBy(m_race.endRaceList, &EndRaceAchievementStruct::slot, slot))
        entry->status = status;
}

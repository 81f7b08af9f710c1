/*
 * Works out how hard the opponents of a race drive. A car's upgrades and crew bonus, or an event's
 * own value, give a level, and a curve turns the level into a value. ForEvent builds a new tuning
 * from the game data, so SetDifficulty has to come after it; GetStrength then reads both for one
 * grid position.
 */
#include "Race/AI/OpponentTuning.h"

#include "Data/GameDataManager.h"
#include "Profile/PlayerProfile.h"
#include "Profile/ProfileSaveManager.h"
#include "Race/Cars/RaceCarBase.h"

#include <algorithm>

namespace
{

constexpr float kMostDifficulty = 20.0f;
/// An event's difficulty value keeps the level plus this.
constexpr float kEventDifficultyOffset = 6.0f;

/// Every level of upgrade takes one off the level, and every 12 points of crew bonus take 20.
float LevelFromCar(int upgradeLevels, int boostTotal)
{
    // With 5 upgrade levels and a bonus of 6 this gives 15 - 10 = 5. The result can fall below
    // -20, so both callers bound it.
    return static_cast<float>(20 - upgradeLevels) - 20.0f * static_cast<float>(boostTotal) / 12.0f;
}

float LevelFromEvent(float eventValue)
{
    // Bounded at the top alone: 30 gives 20 and not 24, while 0 gives -6.
    return std::min(kMostDifficulty, eventValue - kEventDifficultyOffset);
}

}  // namespace

RaceDifficulty RaceDifficulty::ForSpawn(int upgradeLevels, int boostTotal, std::optional<float> standaloneEvent)
{
    RaceDifficulty difficulty;
    difficulty.level = standaloneEvent ? LevelFromEvent(*standaloneEvent) : LevelFromCar(upgradeLevels, boostTotal);
    difficulty.level = std::max(-kMostDifficulty, difficulty.level);
    const double level = difficulty.level;
    // Rises over the whole range of levels: about 4 at -20, 8.33 at 0 and 10 at 20.
    difficulty.value = static_cast<float>(level * 0.15 + 8.33333 - 0.0033333 * level * level);
    return difficulty;
}

RaceDifficulty RaceDifficulty::ForRefresh(int upgradeLevels, int boostTotal, std::optional<float> standaloneEvent)
{
    RaceDifficulty difficulty;
    // Here the event's level is taken as it stands, below -20 too.
    difficulty.level = std::max(-kMostDifficulty, LevelFromCar(upgradeLevels, boostTotal));
    if (standaloneEvent)
        difficulty.level = LevelFromEvent(*standaloneEvent);
    const double level = difficulty.level;
    // About 6 at -20 and 10 at 20, so this curve meets the spawn curve at the top.
    difficulty.value = static_cast<float>(level * 0.1 + 8.53333 - 0.00133333 * level * level);
    return difficulty;
}

OpponentTuning OpponentTuning::ForEvent(int eventId, int opponentCount)
{
    OpponentTuning tuning;
    tuning.tutorialPassed = GetCurrentProfile().settings.TutPwnd;
    tuning.opponentCount = opponentCount;
    if (eventId < 0 && tuning.tutorialPassed)
        return tuning;

    const GameDataManager& data = GameDataManager::GetInstance();
    const CComponentRaceEvent& event =
        eventId < 0 ? static_cast<const CComponentRaceEvent&>(data.GetRaceTutorial()) : data.GetRaceEvent(eventId);
    tuning.paceSpread = event.m_opponentFactorFirst - event.m_opponentFactorLast;
    tuning.speedScale = event.m_aiSpeedFactor;
    tuning.catchUpGain = 5.0f * event.m_catchUpScale;
    tuning.catchUpLimit = 2.0f * event.m_catchUpLimit;
    tuning.freePlaces = event.m_catchUpPosition + (eventId < 0 ? 0 : 1);
    return tuning;
}

float OpponentTuning::GetStrength(int position, int racerCount) const
{
    // Kept at 0 or more, because std::clamp needs a lower bound that is not above the upper one.
    const int last = std::max(racerCount - 1, 0);
    position = std::clamp(position, 0, last);
    // The front of the grid is the stronger end whichever way round the spread is given.
    const int step = paceSpread < 0.0f ? last - position : position;
    // With a pace of 0.9 and a spread of 0.1 the front car gets 0.9 + 0.1 * 0.5 = 0.95.
    return difficultyPace + paceSpread * (0.5f - static_cast<float>(step) / kMaxRacers);
}

void OpponentTuning::SetDifficulty(const RaceDifficulty& difficulty)
{
    difficultyLevel = difficulty.level;
    aiDifficultyLevel = difficulty.level;
    // A value of 10 gives a pace of 1.0 here and a skill factor of 16 * 0.3 = 4.8 below.
    difficultyPace = difficulty.value / 10.0f;
    aiSkillFactor = (difficulty.value + 6.0f) * 0.3f;
}

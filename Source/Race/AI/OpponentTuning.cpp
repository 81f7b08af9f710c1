#include "Race/AI/OpponentTuning.h"

#include "Data/GameDataManager.h"
#include "Profile/PlayerProfile.h"
#include "Profile/ProfileSaveManager.h"
#include "Race/Cars/RaceCarBase.h"

#include <algorithm>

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
    const int last = std::max(racerCount - 1, 0);
    position = std::clamp(position, 0, last);
    // The front of the grid is the stronger end whichever way round the spread is given.
    const int step = paceSpread < 0.0f ? last - position : position;
    return difficultyPace + paceSpread * (0.5f - static_cast<float>(step) / kMaxRacers);
}

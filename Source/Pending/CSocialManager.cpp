#include "Online/CSocialManager.h"

#include "Data/Templates.h"
#include "Profile/Achievements/AchievementsManager.h"
#include "Profile/ProfileSaveManager.h"

#include <utility>

// The stories, the platform achievements and the avatar of the player are not sent or kept yet.

void CSocialManager::onTrackingEvent(int32_t, int32_t) {}

void CSocialManager::postAchievement(int32_t) {}

void CSocialManager::postLevelUp(int32_t) {}

void CSocialManager::postBuyCar(int32_t) {}

void CSocialManager::postBuyUpgrade(int32_t) {}

void CSocialManager::postCompleteEvent(int32_t, int32_t) {}

void CSocialManager::postCompleteChampionship(int32_t, int32_t) {}

void CSocialManager::postCompleteBracket(int32_t, int32_t) {}

void CSocialManager::postRaceResult(int32_t rewardType, int32_t)
{
    AchievementsManager::GetInstance().SetEndRaceValue(rewardType, SharingStatus::Failed);
}

void CSocialManager::postUseFriendForMechanic() {}

#include "Online/COnlineManager.h"

// The local copy of the player's online profile is not kept yet, so these changes are not recorded.

void COnlineManager::setSyncNeeded(bool, bool) {}

void COnlineManager::setMyAchievement(int32_t) {}

void COnlineManager::setMyMultipleAchievement(int32_t, int32_t) {}

void COnlineManager::setMyBestLap(int32_t, uint32_t, int32_t, uint32_t) {}

void COnlineManager::setMyRating(uint32_t) {}

void COnlineManager::addCarToInventory(int32_t) {}

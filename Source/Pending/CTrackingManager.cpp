/*
 * Accepts the game's tracking calls and does nothing with them: parameters are neither read nor
 * stored, so the calls may come in any order. Only the two queries give an answer, and it is a
 * constant.
 */
#include "Online/CTrackingManager.h"

// With no tracking service every event is dropped.

void CTrackingManager::addEvent(TRACKING_EVENTS, Json::Value&) {}

void CTrackingManager::update() {}

void CTrackingManager::trackOnlineLogin(bool) {}

// Nothing is kept, so hasPendingParam answers false even right after this call.
void CTrackingManager::setPendingParams(const Json::Value&) {}

void CTrackingManager::keepPendingParams(const std::vector<std::string>&) {}

// Each menu gives 0, so the result cannot tell one menu from another.
int32_t CTrackingManager::getLocationIdForMenu(int32_t)
{
    return 0;
}

void CTrackingManager::setSummaryParam(const std::string&, const Json::Value&) {}

bool CTrackingManager::hasPendingParam(const std::string&) const
{
    return false;
}

void CTrackingManager::setCoinsSpendParams(int32_t) {}

void CTrackingManager::setCashSpendParams(int32_t) {}

void CTrackingManager::setRaceSummaryParam(const std::string&, const Json::Value&) {}

void CTrackingManager::setEventSummaryParam(const std::string&, const Json::Value&) {}

void CTrackingManager::trackAchievement(int32_t, int32_t) {}

void CTrackingManager::trackMultipleAchievement(int32_t, int32_t, int32_t) {}

void CTrackingManager::trackChampionshipAchievement(int32_t, int32_t, int32_t) {}

void CTrackingManager::loadEventDefinitions() {}

void CTrackingManager::trackSessionStart() {}

void CTrackingManager::onMenuChanged(uint32_t, uint32_t) {}

void CTrackingManager::setLocationFromMenu(int32_t, int32_t) {}

void CTrackingManager::beginRaceSummary(int32_t, int32_t, int32_t) {}

void CTrackingManager::updateRaceSummary(int32_t, int32_t, int32_t) {}

void CTrackingManager::trackTutorialStep() {}

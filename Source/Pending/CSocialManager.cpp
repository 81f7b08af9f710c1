#include "Online/CSocialManager.h"

#include "Data/Templates.h"
#include "Profile/Achievements/AchievementsManager.h"
#include "Profile/ProfileSaveManager.h"

#include <utility>

// The player is logged in nowhere, so there is nobody to post to.

CSocialManager::CSocialManager() : m_teamLogoColors(std::make_unique<CTemplateTeamLogoColors>())
{
    resetCrewPlayers();
}

CSocialManager::~CSocialManager() = default;

void CSocialManager::reset()
{
    resetCrewPlayers();
    localPlayerInserted = false;
    profileRetryCount = 0;
    clearOpponentProfiles();
}

void CSocialManager::update(int32_t)
{
    refreshFriendsPeriodically();
    redirectLink.update();
    if (std::exchange(saveProfilePending, false))
        ProfileSaveManager::GetInstance().SaveCurrentProfile();
}

void CSocialManager::requestNetworkFriends(int32_t) {}

void CSocialManager::onPause() {}

void CSocialManager::onResume() {}

bool CSocialManager::handleOpenURL(const std::string&)
{
    return false;
}

std::string CSocialManager::getNetworkUserName(ESocialNetwork) const
{
    return {};
}

bool CSocialManager::isLoggedIn(ESocialNetwork) const
{
    return false;
}

void CSocialManager::logout(ESocialNetwork) {}

void CSocialManager::logoutGameCenter() {}

void CSocialManager::showLoggingIn(ESocialNetwork, bool) {}

void CSocialManager::onTrackingEvent(int32_t, int32_t) {}

void CSocialManager::showGameCenterAchievements() {}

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

std::string CSocialManager::getMyAvatarPath() const
{
    return {};
}

void InitSocialNetwork(CSocialManager&, int32_t) {}

void CSocialManager::postUseFriendForMechanic() {}

void CSocialManager::unlockAchievement(int32_t) {}

void CSocialManager::unlockTrackAchievement(int32_t, int32_t) {}

void CSocialManager::unlockChampionshipAchievement(int32_t, int32_t) {}

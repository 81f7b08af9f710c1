// The game's achievements, mirrored on Game Center, and its leaderboard scores there.

#include "Online/CSocialManager.h"

#include "Data/GameDataManager.h"
#include "Data/TrackList.h"
#include "Platform/GameCenterViewController.h"
#include "Profile/Achievements/AchievementsManager.h"
#include "Profile/PlayerProfile.h"
#include "Profile/ProfileSaveManager.h"
#include "sociallib/ClientSNSInterface.h"
#include "sociallib/SNSEnums.h"

#include <string>

namespace
{

// Turns the achievements held in the player's profile into Game Center identifiers and sends them
// there, singly as they are reported or as a whole list on a sync. Two achievements are split up,
// one by track and one by championship, so their identifiers are a base label plus a suffix. An
// empty identifier means there is nothing to send and is dropped on the way. Unlocks, the list,
// the achievements screen and scores go out only while the player is logged in; nothing is kept
// here for a later log-in.
sociallib::ClientSNSInterface& Library()
{
    return *sociallib::ClientSNSInterface::getInstance();
}

bool GameCenterLoggedIn()
{
    return Library().isLoggedIn(sociallib::CLIENT_SNS_GAME_CENTER);
}

const std::string& AchievementIdentifier(int32_t achievement)
{
    return AchievementsManager::GetInstance().FindAchievementTemplate(achievement).m_label;
}

}  // namespace

// Only flag 0 has an identifier; other flags give an empty string, which the callers treat as
// nothing to unlock. The track's own suffix follows the shared label directly, with no separator
// added.
std::string CSocialManager::makeTrackAchievementId(int32_t trackId, int32_t flag) const
{
    if (flag != 0)
        return {};
    return AchievementIdentifier(AchievementAllTurns) + FindTrack(GetTrackList(), trackId).m_achievementSuffix;
}

// The championship's id is appended in decimal: label "X" and championship 12 give "X12". A flag
// other than 0 gives an empty string.
std::string CSocialManager::makeChampionshipAchievementId(int32_t championshipId, int32_t flag) const
{
    if (flag != 0)
        return {};
    return AchievementIdentifier(AchievementChampionship) + std::to_string(championshipId);
}

void CSocialManager::reportAchievement(int32_t achievementId)
{
    unlockGameCenterAchievement(AchievementIdentifier(achievementId));
}

void CSocialManager::reportTrackAchievement(int32_t trackId, int32_t flag)
{
    if (flag == 0)
        unlockGameCenterAchievement(makeTrackAchievementId(trackId, 0));
}

void CSocialManager::reportChampionshipAchievement(int32_t championshipId, int32_t flag)
{
    unlockGameCenterAchievement(makeChampionshipAchievementId(championshipId, flag));
}

// The single gate for unlocks: the report methods rely on it to drop empty identifiers and to do
// nothing while logged out.
void CSocialManager::unlockGameCenterAchievement(const std::string& identifier)
{
    if (!identifier.empty() && GameCenterLoggedIn())
        Library().unlockAchievement(sociallib::CLIENT_SNS_GAME_CENTER, identifier);
}

std::vector<std::string> CSocialManager::syncGameCenterAchievements()
{
    std::vector<std::string> identifiers;
    const auto add = [&identifiers](std::string identifier) {
        if (!identifier.empty())
            identifiers.push_back(std::move(identifier));
    };
    const PlayerProfile& profile = GetCurrentProfile();
    for (int32_t achievement = 0; achievement < static_cast<int32_t>(PlayerProfile::kAchievementCount); ++achievement)
    {
        // The two split achievements skip their own entry in the achievements array; each earned
        // track or championship adds one identifier instead, so three earned tracks give three.
        if (achievement == AchievementAllTurns)
        {
            for (const int32_t track : GetTrackIds(GetTrackList()))
                if (profile.HasTrackAchievement(track, 0))
                    add(makeTrackAchievementId(track, 0));
        }
        else if (achievement == AchievementChampionship)
        {
            for (const CTemplateChampionship& championship : GameDataManager::GetInstance().GetChampionships())
                if (profile.HasChampionshipAchievement(championship.m_id, 0))
                    add(makeChampionshipAchievementId(championship.m_id, 0));
        }
        else if (profile.achievements[static_cast<size_t>(achievement)])
            add(AchievementIdentifier(achievement));
    }
    // The log-in decides only whether the list is reported; the caller gets the same list either
    // way.
    if (GameCenterLoggedIn())
        Platform::ReportAchievementListOnLogin(identifiers);
    return identifiers;
}

void CSocialManager::showGameCenterAchievements()
{
    if (GameCenterLoggedIn())
        Library().showAchievements(sociallib::CLIENT_SNS_GAME_CENTER);
}

void CSocialManager::postGameCenterScore(const std::string& board, int32_t score)
{
    // A score of zero or below is not posted, nor is one without a board name.
    if (GameCenterLoggedIn() && !board.empty() && score > 0)
        Library().postLeaderboardScore(sociallib::CLIENT_SNS_GAME_CENTER, board, score, false, 0);
}

bool IsGameCenterLoginPresented()
{
    return Library().isLoginModalPresented(sociallib::CLIENT_SNS_GAME_CENTER);
}

/*
 * Keeps the players who can be hired as crew in one list, m_crewPlayers, which starts with three
 * fixed bots and grows by the friends added to it. The queries reach a player by position through
 * getCrewPlayer, where friendsOnly skips the fixed players, so an index is meaningful only
 * together with the flag it was counted with. Hiring asks canHireCrewPlayer first, then starts the
 * friend's timer, posts the use and reports the hire to tracking.
 */
#include "Online/CSocialManager.h"

#include "App/Core/SharedKeys.h"
#include "Data/GameDataManager.h"
#include "Data/KeyedList.h"
#include "Online/CTrackingManager.h"
#include "Profile/Crew/CrewManager.h"
#include "Profile/Crew/TimersManager.h"
#include "Profile/ProfileSaveManager.h"
#include "Profile/SelectionSort.h"
#include "Profile/Storage/IOManager.h"
#include "cvwebtools/Json.h"

namespace
{

int32_t GetTrackingId(ESocialNetwork network)
{
    switch (network)
    {
    case ESocialNetwork::GameCenter: return TrackingNetworkGameCenter;
    case ESocialNetwork::Facebook: return TrackingNetworkFacebook;
    // Any other network is reported as 0.
    default: return 0;
    }
}

void ReportHire(const CCrewPlayer& player, bool asMechanic, int32_t crewItemId)
{
    CTrackingManager* tracking = CTrackingManager::FindInstance();
    if (!tracking)
        return;
    Json::Value parameters;
    parameters[SharedKeys::Tracking::kFriendAction] = asMechanic ? TrackingActionHireMechanic : TrackingActionHireCrew;
    parameters[SharedKeys::Tracking::kFriendId] = player.credential;
    parameters[SharedKeys::Tracking::kFriendType] = TrackingFriendTypePlayer;
    parameters[SharedKeys::Tracking::kItemCateg] = TrackingCategoryBoost;
    parameters[SharedKeys::Tracking::kItemName] =
        OrEmpty(GameDataManager::GetInstance().GetCrewManager().GetNextBoost(crewItemId)).m_value2;
    parameters[SharedKeys::Tracking::kSocialNetwork] = GetTrackingId(player.socialNetwork);
    tracking->addEvent(TrackingFriendAction, parameters);
}

}  // namespace

// Friends added before are dropped, as the whole list is replaced.
void CSocialManager::resetCrewPlayers()
{
    m_crewPlayers = {{"Bot Friend 1", "Bot1.NOMIPMAP.tga", "bot:bot1", 10, true},
                     {"Bot Friend 2", "Bot2.NOMIPMAP.tga", "bot:bot2", 25, true},
                     {"Bot Friend 3", "Bot3.NOMIPMAP.tga", "bot:bot3", 78, true}};
    // The bots are written with levels 10, 25 and 78; the comparison puts the higher level first,
    // which gives 78, 25, 10.
    sortCrewPlayers();
}

// The credential is what identifies a player. The list is not sorted here, so the order by level
// holds again only after sortCrewPlayers.
void CSocialManager::addCrewPlayer(CCrewPlayer player)
{
    AppendReplacing(m_crewPlayers, std::move(player), &CCrewPlayer::credential);
}

void CSocialManager::sortCrewPlayers()
{
    SelectionSort(m_crewPlayers, [](const CCrewPlayer& a, const CCrewPlayer& b) { return a.level > b.level; });
}

const CCrewPlayer& CSocialManager::getCrewPlayer(int32_t index, bool friendsOnly) const
{
    int32_t position = 0;
    for (const CCrewPlayer& player : m_crewPlayers)
    {
        // The position advances only for players that pass the filter. In the list fixed, A,
        // fixed, B, index 1 means B with friendsOnly and A without it.
        if (!(friendsOnly && player.fixed) && position++ == index)
            return player;
    }
    // Static, so that the returned reference outlives the call. A negative or too large index ends
    // here, with empty texts and level -1, and callers need no range check of their own. Other
    // references point into m_crewPlayers and last only until it changes.
    static const CCrewPlayer nobody{"", "", "", -1};
    return nobody;
}

int32_t CSocialManager::getCrewPlayerCount(bool friendsOnly) const
{
    return static_cast<int32_t>(friendsOnly ? std::ranges::count(m_crewPlayers, false, &CCrewPlayer::fixed)
                                            : std::ssize(m_crewPlayers));
}

// The result is a position in the full list, to be used with friendsOnly false.
int32_t CSocialManager::findCrewPlayer(const std::string& credential) const
{
    return IndexBy(m_crewPlayers, &CCrewPlayer::credential, credential);
}

bool CSocialManager::isCrewPlayerFixed(int32_t index) const
{
    return getCrewPlayer(index, false).fixed;
}

std::string CSocialManager::getCrewPlayerDisplayName(int32_t index, bool friendsOnly) const
{
    return getCrewPlayer(index, friendsOnly).displayName;
}

std::string CSocialManager::getCrewPlayerAvatar(int32_t index, bool friendsOnly) const
{
    return getCrewPlayer(index, friendsOnly).avatar;
}

std::string CSocialManager::getCrewPlayerCredential(int32_t index, bool friendsOnly) const
{
    return getCrewPlayer(index, friendsOnly).credential;
}

int32_t CSocialManager::getCrewPlayerLevel(int32_t index, bool friendsOnly) const
{
    return getCrewPlayer(index, friendsOnly).level;
}

std::string CSocialManager::getCrewPlayerAvatarPath(int32_t index, bool friendsOnly) const
{
    const CCrewPlayer& player = getCrewPlayer(index, friendsOnly);
    if (!player.avatar.empty() && player.avatar.find("http://") == std::string::npos)
        return player.avatar;
    const std::string path = GetAvatarFilePath(player.credential);
    // Empty while no picture file exists, which needsAvatarDownload takes as a reason to fetch
    // one.
    return !path.empty() && IOManager::FileExists(path) ? path : std::string();
}

int32_t CSocialManager::getCrewPlayerCooldown(int32_t index, bool friendsOnly) const
{
    return TimersManager::GetCrewFriendCooldown(getCrewPlayer(index, friendsOnly).credential);
}

bool CSocialManager::canHireCrewPlayer(int32_t index, bool friendsOnly) const
{
    const CCrewPlayer& player = getCrewPlayer(index, friendsOnly);
    // An index out of range gives the player with the empty credential, who is refused here along
    // with the bots.
    return !player.fixed && !player.credential.empty() && TimersManager::IsCrewFriendFree(player.credential);
}

void CSocialManager::hireCrewPlayer(int32_t index, bool friendsOnly, int32_t crewItemId)
{
    if (!canHireCrewPlayer(index, friendsOnly))
        return;
    // The reference is still used after the post, so nothing called in between may change
    // m_crewPlayers.
    const CCrewPlayer& player = getCrewPlayer(index, friendsOnly);
    TimersManager::StartCrewFriendTimer(player.credential, player.displayName);
    postUseFriendForMechanic();
    // friendsOnly doubles as the kind of hire: a choice from the friends-only list is reported as
    // a mechanic, one from the full list as crew.
    ReportHire(player, friendsOnly, crewItemId);
}

int32_t GetInvitedFriendCount()
{
    return static_cast<int32_t>(cvwebtools::json::ArraySize(GetCurrentProfile().invsend));
}

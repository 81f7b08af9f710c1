// The friends' screens of the multiplayer movie: the ranking of the friends whose online profiles the social manager
// holds, the best friend on each track, and the profile explorer's summaries of a friend and of the player.

#include "App/Game.h"
#include "Data/GameDataManager.h"
#include "Data/TrackList.h"
#include "Menus/Callbacks/CallbackSupport.h"
#include "Menus/Multiplayer/MenuMultiplayerCallbacks.h"
#include "Menus/ScriptObject.h"
#include "Online/CClan.h"
#include "Online/CClanManager.h"
#include "Online/CPlayerProfileOnline.h"
#include "Online/CSocialManager.h"
#include "Profile/PlayerProfile.h"
#include "Profile/ProfileSaveManager.h"
#include "ombrel/io/IFileSystem.h"
#include "swfplayer/builtins/ASArray.h"

#include <algorithm>
#include <array>
#include <tuple>

namespace multiplayer
{

namespace
{

using menu_callbacks::NewArray;

/// "CBMenuFriendsGetData"'s mode for the best friend on each track; any other gives the ranking.
constexpr int kTrackLeadersMode = 1;
/// The medal counts summed over every track. The profiles keep their medals by track id, and the game's tracks
/// are numbered from 1, so the count of "track 0" would always be 0.
constexpr int32_t kAllTracks = -1;
// Sizes the array in `ProfileSummary` and bounds the loops that read both kinds of profile, so it
// may grow only if the online profile and the saved car both have that many slots.
constexpr int kUpgradeSlots = 4;

/// Gold, then silver, then bronze.
using Medals = std::tuple<uint32_t, uint32_t, uint32_t>;

// The order of the three calls must match `Medals`. All three values have the same type, so
// swapping two would still compile and quietly change who leads a track.
Medals FriendMedals(const CSocialManager& social, int32_t index, int32_t track)
{
    return {social.getFriendGoldMedals(index, track), social.getFriendSilverMedals(index, track),
            social.getFriendBronzeMedals(index, track)};
}

// False for an empty path and also while there is no game or no file system, so callers need no
// checks of their own.
bool FileExists(const std::string& path)
{
    ombrel::io::IFileSystem* files = g_game ? g_game->GetFileSystem() : nullptr;
    return !path.empty() && files && files->fileExists(path);
}

/// The progress within level `level` at `xp`, in whole percent. At the last level, or past the game's table, there
/// is no next threshold to reach, and the progress is 0.
int32_t LevelProgressPercent(int32_t level, int32_t xp)
{
    const GameDataManager& data = GameDataManager::GetInstance();
    // Also keeps the lookup of `level + 1` inside the table. The default summary has level 0 and
    // ends here with 0 percent.
    if (level < 1 || level >= data.GetMaxLevel())
        return 0;
    const float start = static_cast<float>(data.GetLevelXP(level));
    const float span = static_cast<float>(data.GetLevelXP(level + 1)) - start;
    // Two equal thresholds would mean a division by zero, and falling ones a negative progress.
    if (span <= 0.0f)
        return 0;
    // With thresholds of 1000 and 1500, an xp of 1250 gives 50. An xp of 1499 gives 99.8, which
    // the cast cuts to 99. An xp outside the level is clamped to 0 or 100.
    const float percent = (static_cast<float>(xp) - start) / span * 100.0f;
    return static_cast<int32_t>(std::clamp(percent, 0.0f, 100.0f));
}

// `index` is the friend's position in the social manager's list, and the rank is just that
// position plus one: index 0 has rank 1. Nothing is sorted here, so the manager's list must
// already be in ranking order.
swfplayer::ASObject* FriendEntry(const FunctionCall& fn, const CSocialManager& social, const CClan& clan, int32_t index)
{
    const bool isMe = social.isLocalPlayerAt(index);
    const std::string credential = social.getFriendCredential(index);
    const bool inTeam = clan.findMyMember(credential);
    const auto [gold, silver, bronze] = FriendMedals(social, index, kAllTracks);
    const std::string avatar = social.getFriendAvatarPath(index);
    // The position also goes out as `profileIndex`, the number `FriendsSetProfileToView` takes
    // back. A running invite is reported only for a friend outside the team, so one who has joined
    // reads false even if his id is still pending. The avatar path is sent only when its file is
    // there.
    return ScriptObject(*fn.getPlayer())
        .Set("name", isMe ? GetCurrentProfile().GetName() : social.getFriendDisplayName(index))
        .Set("rank", index + 1)
        .Set("rating", static_cast<int>(social.getFriendRating(index)))
        .Set("totalGoldMedals", static_cast<int>(gold))
        .Set("totalSilverMedals", static_cast<int>(silver))
        .Set("totalBronzeMedals", static_cast<int>(bronze))
        .Set("profileIndex", index)
        .Set("credential", credential)
        .Set("isMe", isMe)
        .Set("isMemberToPlayersTeam", inTeam)
        .Set("hasInviteRunning", !inTeam && social.hasPendingFriendId(credential))
        .Set("avatar_path", FileExists(avatar) ? avatar : std::string())
        .Get();
}

/// The friend with the most medals on the track, gold counting first, then silver, then bronze; the earlier of
/// two equal friends; -1 when no friend has a medal there.
int32_t TrackLeader(const CSocialManager& social, int32_t track)
{
    int32_t leader = -1;
    // Starting from no medals and comparing strictly is what keeps a friend without medals from
    // leading and lets the earlier of two equals stay. With (2,0,5), (2,1,0) and (2,1,0) the
    // second friend leads: equal gold, more silver, and the third does not beat him.
    Medals best{0, 0, 0};
    for (int32_t index = 0; index < social.getFriendCount(); ++index)
        if (const Medals medals = FriendMedals(social, index, track); medals > best)
        {
            leader = index;
            best = medals;
        }
    return leader;
}

swfplayer::ASObject* TrackLeaderEntry(const FunctionCall& fn, const CSocialManager* social, int32_t track)
{
    // Without a social manager the track is answered like one on which nobody has a medal.
    const int32_t leader = social ? TrackLeader(*social, track) : -1;
    ScriptObject entry(*fn.getPlayer());
    // These two members are in each entry. A track without a leader has only them, with a
    // `profileIndex` of -1, so the movie must test that before it reads a name or a rating.
    entry.Set("profileIndex", leader).Set("trackId", track);
    // Must stay ahead of the code below, which uses `social` unchecked: a leader of 0 or more
    // proves that the manager exists.
    if (leader < 0)
        return entry.Get();
    // The leader is chosen by the medals on this one track, but the totals shown beside him are
    // summed over all tracks.
    const auto [gold, silver, bronze] = FriendMedals(*social, leader, kAllTracks);
    return entry.Set("name", social->getFriendDisplayName(leader))
        .Set("rank", social->countFriendsInList(leader))
        .Set("rating", static_cast<int>(social->getFriendRating(leader)))
        .Set("totalGoldMedals", static_cast<int>(gold))
        .Set("totalSilverMedals", static_cast<int>(silver))
        .Set("totalBronzeMedals", static_cast<int>(bronze))
        .Set("isMe", social->isLocalPlayerAt(leader))
        .Set("avatarPath", social->getFriendAvatarPath(leader))
        .Get();
}

/// What the explorer shows of a player, whoever it is.
struct ProfileSummary
{
    // The defaults below are themselves an answer: without a social manager the explorer is sent a
    // summary made of nothing else. The two functions that fill the struct use designated
    // initialisers, which must follow the order of declaration, so a field cannot be moved here
    // without changing them too.
    std::string name;
    int32_t level = 0;
    int32_t xp = 0;
    int32_t rating = 0;
    Medals medals{0, 0, 0};
    int32_t carId = -1;
    bool racemod = false;
    // The braces set every slot to 0, so a player without car data still sends a full array of
    // zeros.
    std::array<int32_t, kUpgradeSlots> upgrades{};
};

ProfileSummary ViewedSummary(const CPlayerProfileOnline& profile)
{
    ProfileSummary summary{
        .name = profile.getDisplayName(),
        .level = static_cast<int32_t>(profile.getLevel()),
        .xp = static_cast<int32_t>(profile.getXp()),
        .rating = static_cast<int32_t>(profile.getRating()),
        .medals = {profile.getGoldMedals(kAllTracks), profile.getSilverMedals(kAllTracks),
                   profile.getBronzeMedals(kAllTracks)},
        .carId = profile.getCurrentCarId(),
        .racemod = profile.isCurrentCarRacemod(),
    };
    // The upgrades are read slot by slot after the rest, since the profile gives them one at a
    // time.
    for (int slot = 0; slot < kUpgradeSlots; ++slot)
        summary.upgrades[static_cast<size_t>(slot)] = profile.getCurrentCarUpgrade(slot);
    return summary;
}

// Draws on two sources: name, level, xp and car come from the local save, the medals from the
// online profile that the social manager holds.
ProfileSummary LocalSummary()
{
    PlayerProfile& player = GetCurrentProfile();
    ProfileSummary summary{
        .name = player.GetName(),
        .level = static_cast<int32_t>(player.career.Lvl.Get()),
        .xp = static_cast<int32_t>(player.career.XP.Get()),
        .rating = static_cast<int32_t>(GetLocalPlayerRating()),
        .carId = player.GetCurrentCarId(),
    };
    // Without a social manager the medals stay at 0 and the rest of the summary is still filled
    // from the save.
    if (const CSocialManager* social = CSocialManager::FindInstance())
    {
        const CPlayerProfileOnline& online = social->getMyProfile();
        summary.medals = {online.getGoldMedals(kAllTracks), online.getSilverMedals(kAllTracks),
                          online.getBronzeMedals(kAllTracks)};
    }
    // The car id is already set at this point. If the save has no data for the current car,
    // racemod stays false and the upgrades stay 0.
    if (const PlayerProfile::CarsData* car = player.GetCurrentCarData())
    {
        summary.racemod = car->IsRacemodEnabled();
        for (int slot = 0; slot < kUpgradeSlots; ++slot)
            summary.upgrades[static_cast<size_t>(slot)] = static_cast<int32_t>(car->Upg[static_cast<size_t>(slot)]);
    }
    return summary;
}

// Both explorer callbacks answer through here, so a friend and the local player reach the movie
// with the same set of members, and a new member has to be filled in both summaries.
void AnswerSummary(const FunctionCall& fn, const ProfileSummary& summary)
{
    // The array is built in slot order and its position is the only thing that names a slot.
    swfplayer::ASArray* upgrades = NewArray(fn);
    for (const int32_t stage : summary.upgrades)
        upgrades->push(swfplayer::ASValue(static_cast<double>(stage)));
    const auto [gold, silver, bronze] = summary.medals;
    fn.result->setObject(ScriptObject(*fn.getPlayer())
                             .Set("isPlayerProfile", false)
                             .Set("isFriend", true)
                             .Set("playerName", summary.name)
                             .Set("playerLevel", summary.level)
                             .Set("playerXpPercentage", LevelProgressPercent(summary.level, summary.xp))
                             .Set("playerRating", summary.rating)
                             .Set("pvpGoldMedals", static_cast<int>(gold))
                             .Set("pvpSilverMedals", static_cast<int>(silver))
                             .Set("pvpBronzeMedals", static_cast<int>(bronze))
                             .Set("carID", summary.carId)
                             .Set("usingRacemod", summary.racemod)
                             .Set("currentUpgrades", upgrades)
                             .Get());
}

}  // namespace

void FillFriendsList(const FunctionCall& fn, swfplayer::ASObject& reply)
{
    // The array is attached before it is filled, so the movie gets an `arrAccounts` even if no
    // friend is ever added.
    swfplayer::ASArray* accounts = NewArray(fn);
    reply.writeMember(swfplayer::String("arrAccounts"), swfplayer::ASValue(accounts));
    CSocialManager* social = CSocialManager::FindInstance();
    // Has to come before the loop: it changes the list that the loop counts and indexes, and the
    // local player's row comes from it.
    if (social)
        social->addLocalPlayerToFriends();
    // The empty id never gives null: a player without a team gets an empty record that nobody owns.
    const boost::shared_ptr<CClan> clan = CClanManager::GetInstance().getClan({}, 1);
    reply.writeMember(swfplayer::String("mcIsOwner"), swfplayer::ASValue(clan->findMember({})));
    // The manager is tested in the condition, so without one the loop makes no turn and the list
    // stays empty. Each entry's place in the array equals its `profileIndex`.
    for (int32_t index = 0; social && index < social->getFriendCount(); ++index)
        accounts->setAt(index, swfplayer::ASValue(FriendEntry(fn, *social, *clan, index)));
    reply.writeMember(swfplayer::String("succeeded"), swfplayer::ASValue(true));
}

void FillTrackLeaders(const FunctionCall& fn, swfplayer::ASObject& reply)
{
    swfplayer::ASArray* accounts = NewArray(fn);
    reply.writeMember(swfplayer::String("arrAccounts"), swfplayer::ASValue(accounts));
    const TrackList& tracks = GetTrackList();
    const CSocialManager* social = CSocialManager::FindInstance();
    // Every track gets an entry, led or not, so the places match the ids that
    // `FriendsGetAllTracks` sends. Each entry walks all the friends: 20 tracks and 50 friends mean
    // 1000 medal comparisons in one call.
    for (int index = 0; index < GetTrackCount(tracks); ++index)
        accounts->setAt(index, swfplayer::ASValue(TrackLeaderEntry(fn, social, GetTrackIdAt(tracks, index))));
}

void FriendsGetAllTracks(const FunctionCall& fn)
{
    // The ids keep the order of the track list; an id is not the same as its place in this array.
    swfplayer::ASArray* ids = NewArray(fn);
    const TrackList& tracks = GetTrackList();
    for (int index = 0; index < GetTrackCount(tracks); ++index)
        ids->push(swfplayer::ASValue(static_cast<double>(GetTrackIdAt(tracks, index))));
    fn.result->setObject(ScriptObject(*fn.getPlayer()).Set("trackIds", ids).Get());
}

void FriendsGetData(const FunctionCall& fn)
{
    // The reply is made here and only filled by the two functions, which is why
    // `BoardFriendsInfoGet` can send the same ranking through `FillFriendsList`.
    swfplayer::ASObject* reply = menu_callbacks::Answer(fn);
    if (fn.arg(0).toInt() == kTrackLeadersMode)
        FillTrackLeaders(fn, *reply);
    else
        FillFriendsList(fn, *reply);
}

void BoardFriendsInfoGet(const FunctionCall& fn)
{
    FillFriendsList(fn, *menu_callbacks::Answer(fn));
}

void FriendsSetProfileToView(const FunctionCall& fn)
{
    // Answers nothing itself. The profile asked for here is the one
    // `ProfileExplorerGetProfileToDisplayData` reads afterwards, so the movie has to make this
    // call first.
    if (CSocialManager* social = CSocialManager::FindInstance())
        social->requestFriendProfile(fn.arg(0).toInt());
}

void ProfileExplorerIsDataReady(const FunctionCall& fn)
{
    fn.result->setBool(true);
}

void ProfileExplorerGetProfileToDisplayData(const FunctionCall& fn)
{
    const CSocialManager* social = CSocialManager::FindInstance();
    // Without a social manager the answer is the default summary: level 0, car -1, no medals and
    // four upgrades at 0.
    AnswerSummary(fn, social ? ViewedSummary(*social->getRequestedProfile()) : ProfileSummary{});
}

void ProfileExplorerGetLocalProfileToDisplayData(const FunctionCall& fn)
{
    AnswerSummary(fn, LocalSummary());
}

}  // namespace multiplayer

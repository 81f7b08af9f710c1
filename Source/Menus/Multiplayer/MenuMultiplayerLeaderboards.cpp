// The leaderboard screen of the multiplayer movie: the rating, monthly, team and fastest-lap boards of the
// leaderboard manager, with their prizes.

#include "App/Text/StringManager.h"
#include "Data/CarManager.h"
#include "Data/TrackList.h"
#include "GameOptions/GameOptions.h"
#include "Menus/MenuManager.h"
#include "Menus/MenuServices.h"
#include "Menus/Multiplayer/BoardAndTeamCallbacks.h"
#include "Menus/Multiplayer/LeaderBoardPrizes.h"
#include "Menus/ScriptObject.h"
#include "Online/CClanManager.h"
#include "Online/CLeaderboardManager.h"
#include "Online/COnlineManager.h"
#include "Online/CSocialManager.h"
#include "Profile/PlayerProfile.h"
#include "Profile/ProfileSaveManager.h"
#include "ombrel/IDevice.h"
#include "ombrel/io/IFileSystem.h"
#include "ombrel/video/IVideoDriver.h"
#include "swfplayer/builtins/ASArray.h"
#include "swfplayer/core/function/FunctionCall.h"

#include <algorithm>
#include <optional>

namespace multiplayer
{

namespace
{

// Picks one of the manager's team boards. The request and the read must pass the same value, or
// the reply would show a board other than the one asked for.
constexpr int32_t kTeamTotalBoard = 1;
/// What a board list shows at least, and at most unless the device profile says otherwise.
constexpr int32_t kMinimumListSize = 20;
constexpr int32_t kDefaultListLimit = 200;

// Chooses between the top rows and the rows around the player. The movie must send the same flag
// with a request and with the read that follows, since the manager is asked for each listing
// separately. Without an argument object the flag is false and the top rows are meant.
bool ShowMyPosition(const swfplayer::FunctionCall& call)
{
    return ArgumentMember(call, "show_my_position").toBool();
}

/// The row's name: the local player's own name on his row, whatever the service calls him.
std::string RowName(bool isPlayer, const std::string& displayName)
{
    return isPlayer ? GetCurrentProfile().GetName() : displayName;
}

std::string TeamLogoPath(int32_t logoId)
{
    const CSocialManager* social = CSocialManager::FindInstance();
    // With no logos loaded there is nothing for the lookup below to find, so it is not tried.
    if (!social || social->getTeamLogos().empty())
        return {};
    const std::string path = social->findTeamLogo(logoId).m_iconName;
    // The path is passed on only if the picture is there, so a row never names a missing file.
    return PictureExists(path) ? path : std::string();
}

std::string CarName(int32_t carId)
{
    const CarManager& cars = CarManager::GetInstance();
    // Both the car list and the texts are needed. Without either the row is sent with an empty car
    // name.
    if (cars.GetCarCount() == 0 || !g_stringManager)
        return {};
    const CTemplateRaceCar& car = cars.FindCar(carId);
    // Either text may be missing and come back null, which must not reach `std::string`; it counts
    // as empty instead. The space is added regardless, so a car with a brand and no model reads as
    // the brand followed by a space.
    const char* brand = g_stringManager->FindText(car.m_brandTextId);
    const char* model = g_stringManager->FindText(car.m_modelTextId);
    return std::string(brand ? brand : "") + " " + (model ? model : "");
}

/// The reply of a Get callback, its rows array set first.
struct BoardReply
{
    // Makes the reply the call's result at once. A callback that then finds no manager still
    // answers with an `entriesArr`, just an empty one, and rows pushed later show up in the same
    // array.
    explicit BoardReply(const swfplayer::FunctionCall& call)
        : reply(new swfplayer::ASObject(call.getPlayer())), rows(new swfplayer::ASArray(call.getPlayer()))
    {
        reply->setMemberByName(swfplayer::String("entriesArr"), swfplayer::ASValue(rows));
        call.result->setObject(reply);
    }

    // Plain pointers into the reply that the call's result now holds; this struct only gives
    // access to them and does not delete them.
    swfplayer::ASObject* reply;
    swfplayer::ASArray* rows;
};

/// One player's row of the rating or monthly board.
swfplayer::ASObject* PlayerRow(swfplayer::Player& player, const CGlobalDominationLeaderBoardEntry& entry,
                               bool withAvatar)
{
    // Decides more than the highlight: on his own row the player also gets the name from his local
    // profile.
    const bool isPlayer = IsOwnCredential(entry.getCredential());
    ScriptObject row(player);
    row.Set("is_player", isPlayer)
        .Set("credential", entry.getCredential())
        .Set("rank", entry.getRank())
        .Set("rank_change", entry.getRankChange())
        .Set("name", RowName(isPlayer, entry.getDisplayName()))
        .Set("rating", entry.getScore())
        .Set("gold", entry.getGold())
        .Set("silver", entry.getSilver())
        .Set("bronze", entry.getBronze());
    // On a board without avatars the member is left out altogether; on one with avatars it is
    // always present, but empty when the picture is not on the device.
    if (withAvatar)
    {
        CLeaderboardManager* boards = CLeaderboardManager::FindInstance();
        const std::string path = boards ? boards->getAvatarPath(entry.getCredential()) : std::string();
        row.Set("avatar_path", PictureExists(path) ? path : std::string());
    }
    return row.Get();
}

/// What a team row shows, in the movie's order; the player's own team has no rank until the board lists it.
struct TeamRowValues
{
    bool isPlayer = false;
    std::string credential;
    std::string clanId;
    // Optional, because 0 would reach the movie as if it were a real rank.
    std::optional<int32_t> rank;
    int32_t rankChange = 0;
    std::string name;
    int32_t averageRating = 0;
    int32_t totalRating = 0;
    int32_t members = 0;
    int32_t color1 = 0;
    int32_t color2 = 0;
    int32_t logo = 0;
};

// Builds the rows from the board and the stand-alone row of the player's own team alike, so the
// two cannot drift apart in their members.
swfplayer::ASObject* TeamRowObject(swfplayer::Player& player, const TeamRowValues& team)
{
    ScriptObject row(player);
    row.Set("is_player", team.isPlayer).Set("credential", team.credential).Set("clan_id", team.clanId);
    // Without a rank the member is not set at all, and the movie reads undefined.
    if (team.rank)
        row.Set("rank", *team.rank);
    row.Set("rank_change", team.rankChange)
        .Set("name", team.name)
        .Set("average_rating", team.averageRating)
        .Set("total_rating", team.totalRating)
        .Set("members", team.members)
        .Set("col1", team.color1)
        .Set("col2", team.color2)
        .Set("avatar_path", TeamLogoPath(team.logo));
    return row.Get();
}

swfplayer::ASObject* TeamRow(swfplayer::Player& player, const CWeeklyTeamBattleLeaderBoardEntry& entry,
                             const std::string& ownClanId)
{
    // The own id must be non-empty before the two are compared. Otherwise a player without a team
    // would be marked on any row whose clan id is empty as well.
    const std::string clanId = entry.getClanId();
    return TeamRowObject(player, {.isPlayer = !ownClanId.empty() && clanId == ownClanId,
                                  .credential = entry.getCredential(),
                                  .clanId = clanId,
                                  .rank = entry.getRank(),
                                  .rankChange = entry.getRankChange(),
                                  .name = entry.getDisplayName(),
                                  .averageRating = entry.getAverageRating(),
                                  .totalRating = entry.getTotalRating(),
                                  .members = entry.getMemberCount(),
                                  .color1 = entry.getColor1(),
                                  .color2 = entry.getColor2(),
                                  .logo = entry.getLogo()});
}

/// The player's team when the board holds no rows around it: no rank and no ratings yet.
swfplayer::ASObject* AddOwnTeamLeaderboardRow(swfplayer::Player& player, const CClan& team)
{
    // There is no board entry to read from, so the team's id serves both as the credential and as
    // the clan id, and name, members, colours and logo come from the clan record.
    return TeamRowObject(player, {.isPlayer = true,
                                  .credential = team.getId(),
                                  .clanId = team.getId(),
                                  .rank = std::nullopt,
                                  .rankChange = 0,
                                  .name = team.getName(),
                                  .averageRating = 0,
                                  .totalRating = 0,
                                  .members = team.getMemberCount(),
                                  .color1 = team.getColor1(),
                                  .color2 = team.getColor2(),
                                  .logo = team.getLogo()});
}

// On this board the score is a lap time, and it is sent as formatted text, where the other boards
// send their scores as numbers.
swfplayer::ASObject* LapRow(swfplayer::Player& player, const CMonthlyBlazerLeaderBoardEntry& entry)
{
    const bool isPlayer = IsOwnCredential(entry.getCredential());
    ScriptObject row(player);
    row.Set("is_player", isPlayer)
        .Set("credential", entry.getCredential())
        .Set("rank", entry.getRank())
        .Set("rank_change", entry.getRankChange())
        .Set("name", RowName(isPlayer, entry.getDisplayName()))
        .Set("fastest_lap", FormatRaceTime(entry.getScore()))
        .Set("car", CarName(entry.getCarId()));
    return row.Get();
}

/// The rating and monthly boards share their rows; only the rating board shows avatars.
void GetPlayerBoard(const swfplayer::FunctionCall& call, bool rating)
{
    const bool aroundMe = ShowMyPosition(call);
    // Created before the manager is looked up, so the movie gets its arrays even when there are no
    // leaderboards.
    BoardReply reply(call);
    CLeaderboardManager* boards = CLeaderboardManager::FindInstance();
    swfplayer::Player* player = call.getPlayer();
    if (boards && player)
    {
        // The flag `rating` picks the listing here, the avatars in the row and the prize below;
        // all three have to follow the same board.
        const CLeaderboardManager::Listing& rows =
            rating ? boards->getGlobalDominatorEntries(aroundMe) : boards->getMonthlyWinnerEntries(aroundMe);
        // A listing holds entries of the common base type. The cast skips an entry of another
        // board's type, or a null one, where a static cast would read it as something it is not.
        for (const boost::shared_ptr<CBaseLeaderBoardEntry>& entry : rows)
            if (const auto* row = dynamic_cast<const CGlobalDominationLeaderBoardEntry*>(entry.get()))
                reply.rows->push(swfplayer::ASValue(PlayerRow(*player, *row, rating)));
    }
    // Null without a manager. The prizes are filled in either way, so `FillLeaderboardPrizes` has
    // to cope with a null prize.
    const boost::shared_ptr<CLeaderBoardPrize> prizes = !boards  ? nullptr
                                                        : rating ? boards->getGlobalDominatorPrize()
                                                                 : boards->getMonthlyWinnerPrize();
    FillLeaderboardPrizes(prizes, *reply.reply, call);
}

}  // namespace

// If the first argument is no object the value is a default one, so callers can convert the result
// directly with `toBool` or `toInt` and need no check first.
swfplayer::ASValue ArgumentMember(const swfplayer::FunctionCall& call, const char* name)
{
    swfplayer::ASObject* object = call.arg(0).toObject();
    return object ? object->readMember(swfplayer::String(name)) : swfplayer::ASValue();
}

// Without an online manager no credential counts as the player's own, so no player row is marked
// as his.
bool IsOwnCredential(const std::string& credential)
{
    return COnlineManager::HasInstance() && COnlineManager::GetInstance().isOwnCredential(credential);
}

bool PictureExists(const std::string& path)
{
    if (path.empty())
        return false;
    // The file system is reached through the video driver's device, several steps away from the
    // menus. Each step may be missing, and any gap answers false, so a picture counts as absent
    // until all of it is up.
    const MenuManager* menus = MenuManager::Instance();
    const MenuServices* services = menus ? menus->GetServices() : nullptr;
    const ombrel::video::IVideoDriver* driver = services ? services->GetVideoDriver() : nullptr;
    ombrel::io::IFileSystem* files = driver && driver->getDevice() ? driver->getDevice()->getFileSystem() : nullptr;
    return files && files->fileExists(path);
}

void BoardGetListMaxSize(const swfplayer::FunctionCall& call)
{
    const CSocialManager* social = CSocialManager::FindInstance();
    const int32_t friends = social ? social->getFriendCount() : 0;
    const int32_t limit = GameOptions::GetIntValue("max_leaderboard_entries", kDefaultListLimit);
    // One is added for the player himself. With 5 friends the size is 20, the minimum; with 60 it
    // is 61; with 300 it is 301, cut to the default limit of 200. The limit is applied last, so an
    // option of 10 wins over the minimum of 20.
    call.result->setNumber(std::min(limit, std::max(kMinimumListSize, friends + 1)));
}

void BoardRatingInfoRequest(const swfplayer::FunctionCall& call)
{
    // Only starts the request. The rows are read from the manager by a later `BoardRatingInfoGet`;
    // without a manager nothing is asked for.
    if (CLeaderboardManager* boards = CLeaderboardManager::FindInstance())
        boards->requestGlobalDominators(ShowMyPosition(call));
}

void BoardRatingInfoGet(const swfplayer::FunctionCall& call)
{
    GetPlayerBoard(call, true);
}

void BoardMonthlyInfoRequest(const swfplayer::FunctionCall& call)
{
    // The counterpart of `BoardMonthlyInfoGet`, which must be called with the same
    // `show_my_position` to read these rows.
    if (CLeaderboardManager* boards = CLeaderboardManager::FindInstance())
        boards->requestMonthlyWinners(ShowMyPosition(call));
}

void BoardMonthlyInfoGet(const swfplayer::FunctionCall& call)
{
    GetPlayerBoard(call, false);
}

void BoardTeamsInfoRequest(const swfplayer::FunctionCall& call)
{
    // Asks for the same team board that `BoardTeamsInfoGet` reads.
    if (CLeaderboardManager* boards = CLeaderboardManager::FindInstance())
        boards->requestTeamBattle(kTeamTotalBoard, ShowMyPosition(call));
}

void BoardTeamsInfoGet(const swfplayer::FunctionCall& call)
{
    const bool aroundMe = ShowMyPosition(call);
    BoardReply reply(call);
    const boost::shared_ptr<CClan> ownTeam = CClanManager::GetInstance().getClan("", 1);
    CLeaderboardManager* boards = CLeaderboardManager::FindInstance();
    swfplayer::Player* player = call.getPlayer();
    if (player)
    {
        // Gives the reference below something to refer to when there is no manager. It is static
        // so that it outlives the expression, and the rest of the code can treat a missing manager
        // as an empty board.
        static const CLeaderboardManager::Listing kNoRows;
        const CLeaderboardManager::Listing& rows =
            boards ? boards->getTeamBattleEntries(kTeamTotalBoard, aroundMe) : kNoRows;
        // Each row is compared with the id of the player's own team, which is how `TeamRow` knows
        // the one to mark.
        for (const boost::shared_ptr<CBaseLeaderBoardEntry>& entry : rows)
            if (const auto* row = dynamic_cast<const CWeeklyTeamBattleLeaderBoardEntry*>(entry.get()))
                reply.rows->push(swfplayer::ASValue(TeamRow(*player, *row, ownTeam->getId())));
        // Stands in for the missing rows around the player, so that his team is still shown. It
        // needs a valid team and a listing that is itself empty; with `show_my_position` off, an
        // empty board stays empty. It also applies without a leaderboard manager.
        if (aroundMe && rows.empty() && ownTeam->isValid())
            reply.rows->push(swfplayer::ASValue(AddOwnTeamLeaderboardRow(*player, *ownTeam)));
    }
    FillLeaderboardPrizes(boards ? boards->getTeamTotalPrize() : nullptr, *reply.reply, call);
}

void BoardFastestLapInfoRequest(const swfplayer::FunctionCall& call)
{
    // Here the request depends on the track as well as on the position flag, so the later read has
    // to name the same track.
    const int32_t trackId = ArgumentMember(call, "track_id").toInt();
    if (CLeaderboardManager* boards = CLeaderboardManager::FindInstance())
        boards->requestMonthlyBlazer(trackId, ShowMyPosition(call));
}

void BoardFastestLapInfoGet(const swfplayer::FunctionCall& call)
{
    const int32_t trackId = ArgumentMember(call, "track_id").toInt();
    const bool aroundMe = ShowMyPosition(call);
    BoardReply reply(call);
    CLeaderboardManager* boards = CLeaderboardManager::FindInstance();
    swfplayer::Player* player = call.getPlayer();
    // This getter takes the choice of listing as a number, 1 for the rows around the player and 0
    // for the top ones.
    if (boards && player)
        for (const boost::shared_ptr<CBaseLeaderBoardEntry>& entry :
             boards->getMonthlyBlazerEntries(trackId, aroundMe ? 1 : 0))
            if (const auto* row = dynamic_cast<const CMonthlyBlazerLeaderBoardEntry*>(entry.get()))
                reply.rows->push(swfplayer::ASValue(LapRow(*player, *row)));
    // The prize is looked up by track, unlike those of the other boards, which have one prize
    // each.
    FillLeaderboardPrizes(boards ? boards->getBlazerPrize(trackId) : nullptr, *reply.reply, call);
}

void BoardGetAllTracksId(const swfplayer::FunctionCall& call)
{
    auto* answer = new swfplayer::ASObject(call.getPlayer());
    auto* ids = new swfplayer::ASArray(call.getPlayer());
    const TrackList& tracks = GetTrackList();
    // The ids go out in the order of the track list, and they, not their places in the array, are
    // what `BoardGetTrackNameById` expects.
    for (int index = 0; index < GetTrackCount(tracks); ++index)
        ids->push(swfplayer::ASValue(GetTrackIdAt(tracks, index)));
    answer->setMemberByName(swfplayer::String("tracksIdArr"), swfplayer::ASValue(ids));
    call.result->setObject(answer);
}

void BoardGetTrackNameById(const swfplayer::FunctionCall& call)
{
    // Kept in a local variable so that the characters behind `c_str()` are still alive while the
    // result is set.
    const std::string name = GetTrackDisplayName(GetTrackList(), call.arg(0).toInt());
    call.result->setString(name.c_str());
}

// Nothing needs to be asked for: `BoardFriendsInfoGet` builds the ranking from the social manager
// at the moment it is called.
void BoardFriendsInfoRequest(const swfplayer::FunctionCall& /*call*/) {}

}  // namespace multiplayer

// The friends of the currency bar's friends list: those to hire as crew members or for mechanic jobs, with their
// cooldowns, and the Facebook friends who do not play, whom the player ticks and invites.

#include "Data/GameDataManager.h"
#include "Data/MiscItemsManager.h"
#include "Menus/Freemium/FreemiumCallbacks.h"
#include "Menus/Freemium/MenuFreemium.h"
#include "Menus/MenuIds.h"
#include "Menus/MenuManager.h"
#include "Menus/MenuMovie.h"
#include "Menus/ScriptObject.h"
#include "Online/CSocialManager.h"
#include "Profile/Crew/CrewManager.h"
#include "Profile/ProfileSaveManager.h"
#include "swfplayer/builtins/ASArray.h"
#include "swfplayer/core/function/FunctionCall.h"

#include <map>
#include <vector>

namespace
{

/// The first bot of the list, the highest, shows the prices of this item; each next bot those of the one before.
constexpr int kFirstBotItem = static_cast<int>(MiscItem::Bot3);

/// Which friends of the invitation list are ticked, by their index in the social manager's list. It lasts the run,
/// whether the bar's movie is loaded or not.
std::map<int32_t, bool> s_inviteFriendMarks;

// May be null, so each caller tests the result before using it.
CSocialManager* Social()
{
    return CSocialManager::FindInstance();
}

// Gives 0 without a social manager, so the loops that create or set marks then do nothing.
int32_t InvitableCount()
{
    CSocialManager* social = Social();
    return social ? social->getNonPlayingFriendCount() : 0;
}

/// The bar's player, or null while the bar is not loaded.
swfplayer::Player* BarPlayer()
{
    // Each step may come up empty: no menu manager, or no bar movie. The answers below are built
    // in this player, so their callbacks leave the result untouched when it is null.
    MenuManager* manager = MenuManager::Instance();
    MenuMovie* bar = manager ? manager->GetMovie(kMovieFreemiumBar) : nullptr;
    return bar ? bar->getPlayer() : nullptr;
}

// A value that is not an object gives 0, which a caller cannot tell from a member that holds 0.
int MemberInt(const swfplayer::ASValue& value, const char* name)
{
    swfplayer::ASObject* object = value.toObject();
    return object ? object->readMember(swfplayer::String(name)).toInt() : 0;
}

/// One entry of a friends list; the bots' prices only in the whole list.
ScriptObject FriendEntry(swfplayer::Player& player, const CSocialManager& social, int32_t index, bool friendsOnly)
{
    // An index has meaning only together with friendsOnly, as the two flags select different
    // lists. isCrewPlayerFixed takes no such flag, so it is asked for the whole list alone, and
    // isBot is plainly false in the other.
    ScriptObject entry(player);
    entry.Set("idx", index)
        .Set("friendName", social.getCrewPlayerDisplayName(index, friendsOnly))
        .Set("level", social.getCrewPlayerLevel(index, friendsOnly))
        .Set("txtURL", social.getCrewPlayerAvatarPath(index, friendsOnly))
        .Set("isBot", !friendsOnly && social.isCrewPlayerFixed(index))
        .Set("canBeHired", social.canHireCrewPlayer(index, friendsOnly))
        .Set("credential", social.getCrewPlayerCredential(index, friendsOnly));
    return entry;
}

// Builds both hire lists: the whole list with bots for crew members, and the friends alone for
// mechanic jobs.
void AnswerFriends(const swfplayer::FunctionCall& call, bool friendsOnly)
{
    swfplayer::Player* player = BarPlayer();
    CSocialManager* social = Social();
    if (!player || !social)
        return;
    auto* list = new swfplayer::ASArray(player);
    // Moves down by one for each bot met, not for each index. With bots at indices 0, 1 and 3,
    // they show the items at kFirstBotItem, one below it and two below it, and the friend at index
    // 2 changes nothing. This relies on the bots' MiscItem values being consecutive and on the
    // list naming the highest bot first.
    int botItem = kFirstBotItem;
    for (int32_t index = 0; index < social->getCrewPlayerCount(friendsOnly); ++index)
    {
        ScriptObject entry = FriendEntry(*player, *social, index, friendsOnly);
        if (!friendsOnly && social->isCrewPlayerFixed(index))
        {
            const MiscItemsManager& items = MiscItemsManager::GetInstance();
            const auto item = static_cast<MiscItem>(botItem--);
            entry.Set("botPrice", items.GetItemPrice(item))
                .Set("botPriceType", static_cast<int>(items.GetItemPriceType(item)))
                .Set("botPriceOld", items.GetItemPreviousPrice(item));
        }
        list->push(entry.Get());
    }
    call.result->setObject(ScriptObject(*player).Set("arrFriends", list).Get());
}

// Walks the same list in the same order as AnswerFriends. The entries carry no index, so position
// n here belongs to position n there, and a change to the order in one must be made in the other.
void AnswerCooldowns(const swfplayer::FunctionCall& call, bool friendsOnly)
{
    swfplayer::Player* player = BarPlayer();
    CSocialManager* social = Social();
    if (!player || !social)
        return;
    auto* list = new swfplayer::ASArray(player);
    for (int32_t index = 0; index < social->getCrewPlayerCount(friendsOnly); ++index)
    {
        // Whoever can be hired reports 0, without the cooldown being read at all.
        const int32_t remaining =
            social->canHireCrewPlayer(index, friendsOnly) ? 0 : social->getCrewPlayerCooldown(index, friendsOnly);
        list->push(ScriptObject(*player).Set("timeRemaining", remaining).Get());
    }
    call.result->setObject(ScriptObject(*player).Set("arrayFriendsCDs", list).Get());
}

// Drops whatever the movie's method returns; GetClickedCrewItem needs the answer and therefore
// calls the movie itself.
void Invoke(int movieIndex, const char* path, const char* method)
{
    if (MenuManager* manager = MenuManager::Instance())
        manager->CallMovie(movieIndex, path, method);
}

/// The number of ticked friends; keys missing below the map's size join it unticked.
int32_t TickedCount()
{
    // The size is read again on every turn, so gaps do not hide later marks. With keys 0, 1 and 4
    // the size starts at 3; reading 2 adds it and makes the size 4, reading 3 makes it 5, and key
    // 4 is then still counted.
    int32_t ticked = 0;
    for (int32_t index = 0; index < static_cast<int32_t>(s_inviteFriendMarks.size()); ++index)
        ticked += s_inviteFriendMarks[index] ? 1 : 0;
    return ticked;
}

// Creates marks that do not exist yet, so it also works before InitFriendItems. Marks at or beyond
// the present count keep their value.
void MarkAll(bool ticked)
{
    for (int32_t index = 0; index < InvitableCount(); ++index)
        s_inviteFriendMarks[index] = ticked;
}

}  // namespace

namespace freemium
{

// Friends to hire

void GetHireFriendsData(const swfplayer::FunctionCall& call)
{
    AnswerFriends(call, false);
}

void GetCrewFriendsCooldowns(const swfplayer::FunctionCall& call)
{
    AnswerCooldowns(call, false);
}

void RetrieveHireFriendData(const swfplayer::FunctionCall& call)
{
    const int32_t itemId = MemberInt(call.arg(0), "objectId");
    const int32_t level = MemberInt(call.arg(1), "level");
    const int32_t index = MemberInt(call.arg(1), "idx");
    CSocialManager* social = Social();
    // The index must come from the whole list, as given out by GetHireFriendsData, hence the
    // false. Without a social manager the crew member is still hired and saved, with an empty
    // credential.
    const std::string credential = social ? social->getCrewPlayerCredential(index, false) : std::string();
    GameDataManager::GetInstance().GetCrewManager().HireCrewMember(itemId, level, credential);
    CrewManager::SaveProfile();
    // The social manager is told last, once the crew has been changed and saved, and gets the crew
    // item's id along with the friend.
    if (social)
        social->hireCrewPlayer(index, false, itemId);
}

void GetClickedCrewItem(const swfplayer::FunctionCall& call)
{
    MenuManager* manager = MenuManager::Instance();
    // If the main menu's movie is not loaded, the result stays untouched; a loaded movie that
    // returns no object is answered with an explicit null.
    if (!manager || !manager->IsMovieLoaded(kMovieMainMenu))
        return;
    const swfplayer::ASValue item = manager->CallMovie(kMovieMainMenu, "menu_crew", "getClickedCrewItem");
    if (item.isObject())
        call.result->setObject(item.toObject());
    else
        *call.result = swfplayer::ASValue(nullptr);
}

void RefreshCrew(const swfplayer::FunctionCall&)
{
    Invoke(kMovieMainMenu, "menu_crew", "updateView");
}

void GetFriendsForMechanicData(const swfplayer::FunctionCall& call)
{
    AnswerFriends(call, true);
}

void GetMechanicFriendsCooldowns(const swfplayer::FunctionCall& call)
{
    AnswerCooldowns(call, true);
}

void HireFriendForMechanic(const swfplayer::FunctionCall& call)
{
    // The index belongs to the friends-only list, hence the true. A mechanic job has no crew item,
    // so -1 takes the place of the id that RetrieveHireFriendData passes.
    if (CSocialManager* social = Social())
        social->hireCrewPlayer(call.arg(0).toInt(), true, -1);
    ProfileSaveManager::GetInstance().SaveCurrentProfile(true);
}

void RefreshMechanic(const swfplayer::FunctionCall&)
{
    Invoke(kMovieGarage, "menu_maintenance", "refreshData");
}

// Friends to invite

void InviteFriendsMenuShown(const swfplayer::FunctionCall&)
{
    // Only asks for the list; whether it can be read yet is answered by IsInviteFriendsDataLoaded.
    if (CSocialManager* social = Social())
        social->requestNonPlayingFriends();
}

void IsInviteFriendsDataLoaded(const swfplayer::FunctionCall& call)
{
    CSocialManager* social = Social();
    call.result->setBool(social && social->isNonPlayingFriendsDataLoaded());
}

void InitFriendItems(const swfplayer::FunctionCall&)
{
    // try_emplace leaves existing marks alone, so a repeated call adds new friends unticked and
    // keeps the ticks already set. A friend needs a mark from here or from MarkAll before a click
    // can toggle it.
    for (int32_t index = 0; index < InvitableCount(); ++index)
        s_inviteFriendMarks.try_emplace(index, false);
}

void GetPlayerListData(const swfplayer::FunctionCall& call)
{
    swfplayer::Player* player = BarPlayer();
    CSocialManager* social = Social();
    if (!player || !social)
        return;
    auto* list = new swfplayer::ASArray(player);
    // nIndex is the key under which the marks are kept and the number that inviteFriends receives,
    // so it must remain the social manager's own index.
    for (int32_t index = 0; index < social->getNonPlayingFriendCount(); ++index)
        list->push(ScriptObject(*player)
                       .Set("sPlayerFullName", social->getNonPlayingFriendName(index))
                       .Set("sPlayerAvatarPath", social->getNonPlayingFriendAvatarPath(index))
                       .Set("nIndex", index)
                       .Get());
    call.result->setObject(ScriptObject(*player).Set("arrFriends", list).Get());
}

void IsFriendMarked(const swfplayer::FunctionCall& call)
{
    // Uses find because the map's index operator would add a mark for each index asked about. An
    // unknown index counts as unticked.
    const auto mark = s_inviteFriendMarks.find(call.arg(0).toInt());
    call.result->setBool(mark != s_inviteFriendMarks.end() && mark->second);
}

void FriendItemClickedAtIndex(const swfplayer::FunctionCall& call)
{
    // A click on an index without a mark is ignored and creates none.
    if (const auto mark = s_inviteFriendMarks.find(call.arg(0).toInt()); mark != s_inviteFriendMarks.end())
        mark->second = !mark->second;
}

void FriendItemsSelectAll(const swfplayer::FunctionCall&)
{
    MarkAll(true);
}

void FriendItemsSelectNone(const swfplayer::FunctionCall&)
{
    MarkAll(false);
}

void GetSelectedFriendsToInviteCount(const swfplayer::FunctionCall& call)
{
    *call.result = swfplayer::ASValue(static_cast<double>(TickedCount()));
}

void AreAllFriendsSelectedForInvite(const swfplayer::FunctionCall& call)
{
    // Compares two counts instead of testing each friend. With no friends and no marks both are 0,
    // and the answer is true.
    call.result->setBool(TickedCount() == InvitableCount());
}

void FriendInvite(const swfplayer::FunctionCall&)
{
    // The map is ordered by key, so the indices go out in ascending order. The list is passed on
    // even when nothing is ticked.
    std::vector<int32_t> ticked;
    for (const auto& [index, mark] : s_inviteFriendMarks)
        if (mark)
            ticked.push_back(index);
    if (CSocialManager* social = Social())
        social->inviteFriends(ticked);
}

void OnFocusOutInviteFriendMenu(const swfplayer::FunctionCall&)
{
    // A mark means something only for the list its index was taken from, so marks and names are
    // dropped together, and the next InitFriendItems starts with everything unticked.
    s_inviteFriendMarks.clear();
    if (CSocialManager* social = Social())
        social->clearNonPlayingFriendNames();
}

}  // namespace freemium

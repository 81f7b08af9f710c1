/*
 * Runs the multiplayer hub's movie and carries online events into it. The script asks for data
 * through a table of named native callbacks, while the clan, leaderboard and social managers
 * report changes to listeners that are given a raw pointer to the menu. A listener just queues an
 * action; the queue is worked off from update, and there the action's id picks the clips and the
 * script function to call. The listeners are set when the movie loads and cleared in the
 * destructor, so the menu must not go away by a path that skips it.
 */
#include "Menus/Multiplayer/MenuMultiplayer.h"

#include "App/Text/StringManager.h"
#include "Menus/Freemium/MenuFreemium.h"
#include "Menus/Multiplayer/BoardAndTeamCallbacks.h"
#include "Menus/Multiplayer/MenuMultiplayerCallbacks.h"
#include "Online/CClanManager.h"
#include "Online/CLeaderboardManager.h"
#include "Online/COnlineManager.h"
#include "Online/CSocialManager.h"
#include "Profile/Achievements/AchievementsManager.h"
#include "swfplayer/core/function/FunctionCall.h"
#include "swfplayer/core/player/NativeRegistry.h"

#include <initializer_list>
#include <utility>
#include <vector>

namespace
{

/// "No internet connection", shown when the hub finds no network.
constexpr int32_t kNoInternetText = MakeTextId(3, 97);

void DoNothing(const swfplayer::FunctionCall& /*call*/) {}

void CheckReachability(const swfplayer::FunctionCall& call)
{
    const bool reachable = COnlineManager::isNetworkReachable();
    // The check itself raises the pop-up, so the script gets the answer and the player the message
    // from one call; a missing text gives an empty message.
    if (!reachable)
    {
        const char* text = g_stringManager ? g_stringManager->GetText(kNoInternetText) : nullptr;
        MenuFreemium::ShowNoInternetPopUp(text ? text : "");
    }
    call.result->setBool(reachable);
}

/// The callbacks in the order in which the movie's script expects them registered: the hub's, the challenges',
/// the friends', the teams', then the leaderboards'.
constexpr std::pair<const char*, swfplayer::NativeCallback> kCallbacks[] = {
    {"CBQuickPlay", DoNothing},
    {"CBGetRoomData", DoNothing},
    {"CBAsyncMenu_CheckReachability", CheckReachability},
    {"CBGetAllChallenges", multiplayer::GetAllChallenges},
    {"CBCreateNewChallenge", multiplayer::CreateNewChallenge},
    {"CBRevengeChallenge", multiplayer::RevengeChallenge},
    {"CBStartChallengeRace", multiplayer::StartChallengeRace},
    {"CBGetChallengeStatus", multiplayer::GetChallengeStatus},
    {"CBGetChallengeData", multiplayer::GetChallengeData},
    {"CBChallengeReroll", multiplayer::ChallengeReroll},
    {"CBCancelChallenge", multiplayer::CancelChallenge},
    {"CBMenuFindChallengeCancelCreateGame", multiplayer::CancelChallengeSearch},
    {"CBMenuFindChallenge_Retry", multiplayer::RetryChallengeSearch},
    {"CBMenuFriendsGetAllTracks", multiplayer::FriendsGetAllTracks},
    {"CBMenuFriendsGetData", multiplayer::FriendsGetData},
    {"CBMenuFriendsSetProfileToView", multiplayer::FriendsSetProfileToView},
    {"CBMenuProfileExplorerIsDataReady", multiplayer::ProfileExplorerIsDataReady},
    {"CBMenuProfileExplorerGetProfileToDisplayData", multiplayer::ProfileExplorerGetProfileToDisplayData},
    {"CBMenuProfileExplorerGetLocalProfileToDisplayData", multiplayer::ProfileExplorerGetLocalProfileToDisplayData},
    {"CBMenu_Team_IsClanManagerInitialized", multiplayer::TeamIsClanManagerInitialized},
    {"CBMenu_Team_IsWatingOwnClanData", multiplayer::TeamIsWaitingOwnClanData},
    {"CBMenu_Team_HasClan", multiplayer::TeamHasClan},
    {"CBMenu_Team_IsPlayerMissingInClanMembersList", multiplayer::TeamIsPlayerMissingInClanMembersList},
    {"CBMenu_Team_SetRemovedFromTeamShown", multiplayer::TeamSetRemovedFromTeamShown},
    {"CBMenu_Team_ClanGetInfo", multiplayer::TeamClanGetInfo},
    {"CBMenu_Team_GetInvitesCount", multiplayer::TeamGetInvitesCount},
    {"CBMenu_TeamView_ClanLeave", multiplayer::TeamViewClanLeave},
    {"CBMenu_TeamView_ClanJoin", multiplayer::TeamViewClanJoin},
    {"CBMenu_TeamView_ClanKickPlayer", multiplayer::TeamViewClanKickPlayer},
    {"CBMenu_TeamView_Wall_Post", multiplayer::TeamViewWallPost},
    {"CBMenu_TeamView_Wall_Watch", multiplayer::TeamViewWallWatch},
    {"CBMenu_TeamView_Wall_GetMessages", multiplayer::TeamViewWallGetMessages},
    {"CBMenu_TeamInvites_ClanInvitePlayer", multiplayer::TeamInvitesClanInvitePlayer},
    {"CBMenu_TeamInvites_GetInvitations", multiplayer::TeamInvitesGetInvitations},
    {"CBMenu_LB_GetListMaxSize", multiplayer::BoardGetListMaxSize},
    {"CBMenu_LB_RatingInfoRequest", multiplayer::BoardRatingInfoRequest},
    {"CBMenu_LB_RatingInfoGet", multiplayer::BoardRatingInfoGet},
    {"CBMenu_LB_MonthlyInfoRequest", multiplayer::BoardMonthlyInfoRequest},
    {"CBMenu_LB_MonthlyInfoGet", multiplayer::BoardMonthlyInfoGet},
    {"CBMenu_LB_TeamsInfoRequest", multiplayer::BoardTeamsInfoRequest},
    {"CBMenu_LB_TeamsInfoGet", multiplayer::BoardTeamsInfoGet},
    {"CBMenu_LB_FastestLapInfoRequest", multiplayer::BoardFastestLapInfoRequest},
    {"CBMenu_LB_FastestLapInfoGet", multiplayer::BoardFastestLapInfoGet},
    {"CBMenu_LB_GetAllTracksId", multiplayer::BoardGetAllTracksId},
    {"CBMenu_LB_GetTrackNameById", multiplayer::BoardGetTrackNameById},
    {"CBMenu_LB_FriendsInfoRequest", multiplayer::BoardFriendsInfoRequest},
    {"CBMenu_LB_FriendsInfoGet", multiplayer::BoardFriendsInfoGet},
};

/// Which clips hear a notification, in call order, and by which function.
struct Forwarding
{
    // An initializer_list does not own its array. The array lives as long as the Forwarding that
    // was brace-initialised with it, which is why the rows are static and handed out by pointer; a
    // copy of a row would still refer to the original's array.
    std::initializer_list<const char*> clips;
    const char* function = nullptr;
    // What follows the success flag as second argument: nothing, the action's string or its
    // number.
    enum class Extra
    {
        None,
        Text,
        Value,
    } extra = Extra::None;
};

// Maps an action id to its row. Ids may share a row, as the plain and the around variants of a
// board do; an id without a row gives null, and the action then ends without a call to the movie.
const Forwarding* FindForwarding(int32_t kind)
{
    using M = MenuMultiplayer;
    using Extra = Forwarding::Extra;
    static const Forwarding invite{{"menu_mp_leaderboard"}, "FCB_onInvite", Extra::Text};
    static const Forwarding join{{"menu_mp_team_view"}, "FCB_onTeamJoin"};
    // Clips are called from left to right, so leaving tells the invites screen first and the
    // leaderboard last.
    static const Forwarding leave{{"menu_mp_team_invites", "menu_mp_team_view", "menu_mp_leaderboard"},
                                  "FCB_onTeamLeave"};
    static const Forwarding kick{{"menu_mp_team_view", "menu_player_profile"}, "FCB_onKickedMember", Extra::Text};
    static const Forwarding deleted{{"menu_mp_team_view", "menu_mp_team_invites", "menu_mp_leaderboard"},
                                    "FCB_onTeamDeleted"};
    static const Forwarding invitations{{"menu_mp_team_invites", "menu_mp_team_view", "menu_mp_team"},
                                        "FCB_onTeamInvitationsRefreshed"};
    static const Forwarding info{{"menu_mp_team_view"}, "FCB_onTeamInfoUpdated"};
    static const Forwarding post{{"menu_mp_team_view"}, "FCB_onPostOnWall"};
    static const Forwarding wall{{"menu_mp_team_view"}, "FCB_onWallRefreshed"};
    static const Forwarding rating{{"menu_mp_leaderboard"}, "FCB_onLBRatingInfoUpdated"};
    static const Forwarding monthly{{"menu_mp_leaderboard"}, "FCB_onLBMonthlyInfoUpdated"};
    static const Forwarding teams{{"menu_mp_leaderboard", "menu_mp_team_view"}, "FCB_onLBTeamsInfoUpdated"};
    static const Forwarding lap{{"menu_mp_leaderboard"}, "FCB_onLBFastestLapInfoUpdated", Extra::Value};
    static const Forwarding friends{{"menu_mp_leaderboard"}, "FCB_onLBFriendsInfoUpdated"};

    // The team boards have a span of ids, which standard case labels cannot express, so it is
    // tested before the switch.
    if (kind >= M::kBoardTeamsFirst && kind <= M::kBoardTeamsLast)
        return &teams;
    switch (kind)
    {
    case M::kClanInvite: return &invite;
    case M::kClanJoin: return &join;
    case M::kClanLeave: return &leave;
    case M::kClanKick: return &kick;
    case M::kClanDelete: return &deleted;
    case M::kClanInvitations: return &invitations;
    case M::kClanInfo:
    case M::kClanMemberProfiles: return &info;
    case M::kClanWallPost: return &post;
    case M::kClanWallRefresh: return &wall;
    case M::kBoardRating:
    case M::kBoardRatingAround: return &rating;
    case M::kBoardMonthly:
    case M::kBoardMonthlyAround: return &monthly;
    case M::kBoardFastestLap:
    case M::kBoardFastestLapAround: return &lap;
    case M::kFriendsProcessed: return &friends;
    default: return nullptr;
    }
}

std::unique_ptr<MenuMovie> CreateMenuMultiplayer()
{
    return std::make_unique<MenuMultiplayer>(GetMenuMovieDesc(kMovieMultiPlayer));
}

const MenuFactoryRegistrar kRegistrar{kMovieMultiPlayer, &CreateMenuMultiplayer};

}  // namespace

MenuMultiplayer::MenuMultiplayer(const MenuMovieDesc& row) : BaseMenu<MenuMultiplayer>(row)
{
    m_file = kMovieMultiPlayer;
    // A new menu starts with the flag down; a successful join lowers it again.
    s_removedFromTeamShown = false;
}

MenuMultiplayer::~MenuMultiplayer()
{
    // Before the mailbox goes, so that no notification reaches a destroyed queue. A manager that is gone (at
    // shut-down) holds no listener and is not made again.
    if (CClanManager::HasInstance())
        CClanManager::GetInstance().clearListener();
    if (CLeaderboardManager* boards = CLeaderboardManager::FindInstance())
        boards->clearListener();
    if (CSocialManager* social = CSocialManager::FindInstance())
        social->clearFriendsListener();
}

MenuMultiplayer* MenuMultiplayer::GetLoaded()
{
    // Null when there is no manager, when the slot is empty or when it holds a movie of another
    // class, so the result has to be checked.
    MenuManager* manager = MenuManager::Instance();
    return manager ? dynamic_cast<MenuMultiplayer*>(manager->GetMovie(kMovieMultiPlayer)) : nullptr;
}

void MenuMultiplayer::update(int dtMs, bool passOn)
{
    // The movie advances first and the queue is worked off after it, so script calls caused by
    // online events are made from here and not from inside a manager's notification.
    FlashFX::update(dtMs, passOn);
    ProcessNextAction();
}

void MenuMultiplayer::LoadMovie()
{
    MenuMovie::LoadMovie();
    // The raw pointer handed over here stays with the managers until the destructor clears it, so
    // a listener added here needs its counterpart there.
    CClanManager::GetInstance().setListener(&MenuMultiplayer::OnTeamNotification, this);
    // This manager and the social one are looked up, not made: when one is missing at this point,
    // its events do not reach this menu.
    if (CLeaderboardManager* boards = CLeaderboardManager::FindInstance())
        boards->setListener(&MenuMultiplayer::OnLeaderboardEvent, this);
    // The numbers are rearranged for OnLeaderboardEvent: the value becomes the success flag and
    // the index the number. An event with value 1 and index 5 is queued as a success with m_param
    // 5.
    if (CSocialManager* social = CSocialManager::FindInstance())
        social->setFriendsListener([](int32_t event, int32_t value, int32_t index,
                                      void* menu) { OnLeaderboardEvent(event, value != 0, index, menu); },
                                   this);
}

void MenuMultiplayer::RegisterCallbacks()
{
    for (const auto& [name, callback] : kCallbacks)
        swfplayer::registerNativeFunction(name, callback);
}

void MenuMultiplayer::OnLoaded()
{
    ResetCursors();
}

void MenuMultiplayer::OnKeyboardText(int fieldId, const std::string& text, bool accepted)
{
    if (fieldId != kWallPostField)
        return;
    // The menu is looked up again, as it may be gone by the time the text arrives. The script's
    // second argument is the inverse of accepted: confirmed text passes false.
    if (MenuMultiplayer* menu = GetLoaded())
        menu->getRootHandle().invokeMethod("updateTeamPostMsg", {swfplayer::ASValue(text.c_str()), !accepted});
}

void MenuMultiplayer::OnTeamNotification(int32_t type, int32_t result, boost::shared_ptr<CClan> /*clan*/,
                                         boost::shared_ptr<SClanCallbackData> data)
{
    // The menu travels in userData, so a notification without it has no receiver and is dropped.
    if (!data || !data->userData)
        return;
    // A result of 0 is success. Clan rows pass no number, hence the -1; the target is kept for the
    // two rows that pass a text, invite and kick.
    static_cast<MenuMultiplayer*>(data->userData)
        ->AddAction({.m_id = type, .m_success = result == 0, .m_param = -1, .m_string = data->target});
}

void MenuMultiplayer::OnLeaderboardEvent(int32_t code, bool success, int32_t value, void* menu)
{
    if (!menu)
        return;
    // Board events carry a number and no text; just the fastest lap row passes that number on to
    // the movie.
    static_cast<MenuMultiplayer*>(menu)->AddAction(
        {.m_id = code, .m_success = success, .m_param = value, .m_string = {}});
}

void MenuMultiplayer::OnDelayedAction(const DelayedAction& action)
{
    MenuMultiplayer* menu = GetLoaded();
    const Forwarding* forwarding = FindForwarding(action.m_id);
    if (!menu || !forwarding)
        return;

    // The success flag comes first: an invite ends up as (success, text), a fastest lap as
    // (success, number) and a join as (success).
    std::vector<swfplayer::ASValue> arguments{swfplayer::ASValue(action.m_success)};
    if (forwarding->extra == Forwarding::Extra::Text)
        arguments.emplace_back(action.m_string.c_str());
    else if (forwarding->extra == Forwarding::Extra::Value)
        arguments.emplace_back(action.m_param);

    // The pending list is brought up to date before the clips are called, so a handler that asks
    // for it meets the new state.
    CSocialManager* social = CSocialManager::FindInstance();
    if (action.m_id == kClanInvite && action.m_success && social)
        social->addPendingFriendId(action.m_string);
    if (action.m_id == kClanJoin)
        AchievementsManager::GetInstance().CheckClanAchievements();
    // The pending ids come from this team's invites, so leaving or deleting the team empties the
    // whole list.
    if ((action.m_id == kClanLeave || action.m_id == kClanDelete) && action.m_success && social)
        social->clearPendingFriendIds();

    for (const char* clip : forwarding->clips)
        menu->find(clip).invokeMethod(forwarding->function, arguments);

    // The board timers and the flag are reset after the clips have heard of the join, so during
    // FCB_onTeamJoin the script still meets the old state of both.
    if (action.m_id == kClanJoin && action.m_success)
    {
        if (CLeaderboardManager* boards = CLeaderboardManager::FindInstance())
            boards->resetRequestTimers();
        SetRemovedFromTeamShown(false);
    }
}

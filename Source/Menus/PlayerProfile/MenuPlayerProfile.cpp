/*
 * Connects the profile screen's movie with the online services. The movie's calls start a profile
 * read or a team request; the answers arrive in OnProfileEvent or OnTeamNotification, which only
 * queue an action on the loaded menu. The update then works through the queue, and OnDelayedAction
 * turns each action into a call on the movie's profile clip. Which player is shown, and how far
 * the read has come, is kept in the one PlayerProfileView that View returns, so its mode and
 * credential have to be set before the movie asks for data.
 */
#include "Menus/PlayerProfile/MenuPlayerProfile.h"

#include "App/Game.h"
#include "Data/Templates.h"
#include "Menus/Callbacks/CallbackSupport.h"
#include "Menus/MenuTables.h"
#include "Online/CClanManager.h"
#include "Online/CSocialManager.h"
#include "ombrel/io/IFileSystem.h"
#include "swfplayer/core/function/FunctionCall.h"
#include "swfplayer/core/player/NativeRegistry.h"

#include <utility>

namespace
{

using menu_callbacks::FunctionCall;

/// The clip of the movie that hears the answers.
constexpr const char* kProfileClip = "menu_player_profile";
/// The multiplayer movie's board screen, whose board type the profile screen may choose.
constexpr const char* kLeaderboardClip = "menu_mp_leaderboard";

bool ShowsOwnProfile()
{
    return MenuPlayerProfile::View().mode == PlayerProfileView::OwnProfile;
}

// The result tells the movie whether the profile's data can be read now. The own profile is ready
// at once. For another player the first call sends the request and answers false; requestSent
// keeps later calls from sending it again, and they return dataReady, which OnDelayedAction turns
// true.
void SetCallbacks(const FunctionCall& call)
{
    PlayerProfileView& view = MenuPlayerProfile::View();
    if (view.mode == PlayerProfileView::OwnProfile)
        view.dataReady = true;
    else if (view.mode == PlayerProfileView::OtherPlayerProfile && !view.credential.empty() && !view.requestSent)
    {
        if (CSocialManager* social = CSocialManager::FindInstance())
        {
            // The menu is looked up when the answer comes: it may have been unloaded meanwhile.
            social->setFirstListener([](int32_t event, int32_t value) {
                MenuPlayerProfile::OnProfileEvent(event, value != 0, MenuPlayerProfile::GetLoaded());
            });
            social->loadRequestedProfile(view.credential);
        }
        view.requestSent = true;
        view.dataReady = false;
    }
    call.result->setBool(view.dataReady);
}

// Ends the viewing of another player. The empty credential keeps SetCallbacks from sending a new
// request until one is set again, and removing the listener stops a late answer from being queued.
void ClearCallbacks(const FunctionCall& /*call*/)
{
    PlayerProfileView& view = MenuPlayerProfile::View();
    if (!view.credential.empty())
    {
        view.credential.clear();
        if (CSocialManager* social = CSocialManager::FindInstance())
            social->setFirstListener(nullptr);
    }
    view.requestSent = false;
    view.dataReady = false;
}

/// The image of a team's logo, or "" when its file is not there.
std::string LogoPath(const CClan& clan)
{
    const CSocialManager* social = CSocialManager::FindInstance();
    if (!social)
        return {};
    std::string path = social->findTeamLogo(clan.getLogo()).m_iconName;
    ombrel::io::IFileSystem* files = g_game ? g_game->GetFileSystem() : nullptr;
    return !path.empty() && files && files->fileExists(path) ? path : std::string();
}

// Combines two teams: the membership flags come from the player's own team, the name and logo from
// the team of the profile on show. When no team is found, clan_name is left out, while avatar_path
// is set in any case and is empty without a logo file.
void ClanGetInfo(const FunctionCall& call)
{
    const PlayerProfileView& view = MenuPlayerProfile::View();
    CClanManager& clans = CClanManager::GetInstance();
    const CSocialManager* social = CSocialManager::FindInstance();
    swfplayer::ASObject* info = menu_callbacks::Answer(call);

    // An empty id gives the player's own team, or a record that is not valid when there is none; never null.
    const boost::shared_ptr<CClan> local = clans.getClan("", 1);
    const bool isMember = local->findMyMember(view.credential);
    info->setMemberByName("clan_is_valid", local->isValid());
    info->setMemberByName("mc_is_clan_owner", local->findMember(""));
    info->setMemberByName("mc_is_member", local->findMyMember(""));
    info->setMemberByName("player_profile_is_mine", ShowsOwnProfile());
    info->setMemberByName("player_profile_is_member", isMember);
    // Asked only for players outside the team, so a member is not reported with an open
    // invitation.
    info->setMemberByName("player_profile_has_invite_running",
                          !isMember && social && social->hasPendingFriendId(view.credential));

    boost::shared_ptr<CClan> shown;
    if (ShowsOwnProfile())
        shown = local;
    else if (const std::shared_ptr<CPlayerProfileOnline> viewed = social ? social->getRequestedProfile() : nullptr)
    {
        // The refreshed record answers later, as "FCB_onTeamInfoUpdated".
        if (const std::string clanId = viewed->getClanId(); !clanId.empty())
            shown = clans.getClan(clanId, 1, &MenuPlayerProfile::OnTeamNotification, MenuPlayerProfile::GetLoaded());
    }
    std::string logo;
    if (shown)
    {
        logo = LogoPath(*shown);
        info->setMemberByName("clan_name", swfplayer::ASValue(swfplayer::String(shown->getName())));
    }
    info->setMemberByName("avatar_path", swfplayer::ASValue(swfplayer::String(logo)));
}

void Invite(const FunctionCall& /*call*/)
{
    // An empty credential sends nothing. The loaded menu goes along as user data, which
    // OnTeamNotification compares before it takes the answer.
    if (const std::string credential = MenuPlayerProfile::View().credential; !credential.empty())
        CClanManager::GetInstance().addMember(credential, &MenuPlayerProfile::OnTeamNotification,
                                              MenuPlayerProfile::GetLoaded());
}

void Kick(const FunctionCall& /*call*/)
{
    if (const std::string credential = MenuPlayerProfile::View().credential; !credential.empty())
        CClanManager::GetInstance().removeMember(credential, &MenuPlayerProfile::OnTeamNotification,
                                                 MenuPlayerProfile::GetLoaded());
}

void SetLeaderboardType(const FunctionCall& call)
{
    const int type = call.arg(0).toInt();
    if (MenuMovie* multiplayer = menu_callbacks::LoadedMovie(kMovieMultiPlayer))
        multiplayer->find(kLeaderboardClip).invokeMethod("setLeaderboardType", {static_cast<double>(type)});
}

constexpr std::pair<const char*, swfplayer::NativeCallback> kCallbacks[] = {
    {"CBMenuPlayerProfileSetCallbacks", SetCallbacks},
    {"CBMenuPlayerProfileClearCallbacks", ClearCallbacks},
    {"CBMenuPlayerProfileGetProfileData", &MenuPlayerProfile::GetProfileData},
    {"CBMenu_PlayerProfile_ClanGetInfo", ClanGetInfo},
    {"CBMenu_PlayerProfile_Invite", Invite},
    {"CBMenu_PlayerProfile_Kick", Kick},
    {"CBMenu_Leaderboard_SetType", SetLeaderboardType},
};

std::unique_ptr<MenuMovie> CreateMenuPlayerProfile()
{
    return std::make_unique<MenuPlayerProfile>(GetMenuMovieDesc(kMoviePlayerProfile));
}

const MenuFactoryRegistrar kRegistrar{kMoviePlayerProfile, &CreateMenuPlayerProfile};

}  // namespace

MenuPlayerProfile::MenuPlayerProfile(const MenuMovieDesc& row) : BaseMenu<MenuPlayerProfile>(row)
{
    m_file = kMoviePlayerProfile;
}

// Undoes only an unfinished read. The credential stays, so that the next menu's SetCallbacks can
// request the same player again.
MenuPlayerProfile::~MenuPlayerProfile()
{
    // A read that ends after the unload reaches no menu, so the next screen must ask again.
    PlayerProfileView& view = MenuPlayerProfile::View();
    if (view.requestSent && !view.dataReady)
    {
        view.requestSent = false;
        if (CSocialManager* social = CSocialManager::FindInstance())
            social->setFirstListener(nullptr);
    }
}

// One view for the whole program, kept apart from the menu object so that the chosen player and
// the request's state outlast an unload.
PlayerProfileView& MenuPlayerProfile::View()
{
    static PlayerProfileView view;
    return view;
}

MenuPlayerProfile* MenuPlayerProfile::GetLoaded()
{
    MenuManager* manager = MenuManager::Instance();
    return manager ? dynamic_cast<MenuPlayerProfile*>(manager->GetMovie(kMoviePlayerProfile)) : nullptr;
}

void MenuPlayerProfile::update(int dtMs, bool passOn)
{
    FlashFX::update(dtMs, passOn);
    // Queued answers are taken up here, after the movie has advanced, and not inside the online
    // callbacks that queued them.
    ProcessNextAction();
}

void MenuPlayerProfile::RegisterCallbacks()
{
    for (const auto& [name, callback] : kCallbacks)
        swfplayer::registerNativeFunction(name, callback);
}

void MenuPlayerProfile::OnLoaded()
{
    Activate();
    ResetCursors();
}

void MenuPlayerProfile::OnProfileEvent(int32_t event, bool success, void* menu)
{
    // The listener passes the pointer from GetLoaded as a MenuPlayerProfile, so the cast back from
    // void is exact. Null means that the menu has gone, and the answer is dropped.
    if (menu)
        static_cast<MenuPlayerProfile*>(menu)->AddAction(
            {.m_id = event, .m_success = success, .m_param = -1, .m_string = {}});
}

void MenuPlayerProfile::OnTeamNotification(int32_t type, int32_t result, boost::shared_ptr<CClan> /*clan*/,
                                           boost::shared_ptr<SClanCallbackData> data)
{
    // The request carries the menu that made it; only the menu loaded now may take the answer.
    MenuPlayerProfile* menu = GetLoaded();
    // The user data is only compared and never dereferenced, because the menu it points to may be
    // gone. When no menu is loaded, the null pointer cannot equal the non-null user data, so the
    // call below needs no check of its own.
    if (!data || !data->userData || data->userData != menu)
        return;
    menu->AddAction({.m_id = type, .m_success = result == 0, .m_param = -1, .m_string = data->target});
}

void MenuPlayerProfile::OnDelayedAction(const DelayedAction& action)
{
    MenuPlayerProfile* menu = GetLoaded();
    if (!menu)
        return;
    const char* function = nullptr;
    switch (action.m_id)
    {
    case kClanInvite:
        // Only a successful invitation is remembered as pending; ClanGetInfo then reports it to
        // the movie as running while the player is not yet a member.
        if (action.m_success)
            if (CSocialManager* social = CSocialManager::FindInstance())
                social->addPendingFriendId(action.m_string);
        function = "FCB_onInvite";
        break;
    case kClanKick: function = "FCB_onKick"; break;
    case kClanInfo: function = "FCB_onTeamInfoUpdated"; break;
    case kProfileRead:
        // A read that failed shows the empty profile.
        View().dataReady = true;
        function = "OnDataReady";
        break;
    default: return;
    }
    menu->find(kProfileClip).invokeMethod(function, {action.m_success});
}

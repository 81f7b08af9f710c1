// The currency bar's two team pop-ups: creating and editing a team ("menu_mp_team_create", with its logo and colour
// picker) and the invitations, with leaving the team ("menu_mp_team_invites"). Their requests report to the bar's
// own queue, and the bar settles the team's purchase when the creation's outcome comes.

#include "Data/Components/SocialComponents.h"
#include "Data/MiscItemsManager.h"
#include "Data/Templates.h"
#include "Menus/Callbacks/CallbackSupport.h"
#include "Menus/Freemium/FreemiumCallbacks.h"
#include "Menus/Freemium/MenuFreemium.h"
#include "Menus/MenuIds.h"
#include "Menus/Multiplayer/BoardAndTeamCallbacks.h"
#include "Menus/Multiplayer/MenuMultiplayer.h"
#include "Online/CClanManager.h"
#include "Online/CLeaderboardManager.h"
#include "Online/CSocialManager.h"
#include "Profile/Achievements/AchievementsManager.h"
#include "Profile/Economy/CRequestPurchaseTeamCreate.h"
#include "Profile/Economy/OnlinePurchaseRequestManager.h"
#include "swfplayer/core/function/FunctionCall.h"

namespace
{

using menu_callbacks::FunctionCall;

/// The members of a team that the creation and edit pop-up sends.
struct ClanDescription
{
    std::string name;
    // Filled only for an edit; a creation leaves it empty and does not send it.
    std::string owner;
    int32_t membership = 0;
    // Holds the id that LogoId returns, not the logo's position in the list.
    int32_t logo = 0;
    // Both colours are positions in TeamColors; FillTeamColors turns the same numbers into red,
    // green and blue.
    int32_t color1 = 0;
    int32_t color2 = 0;
};

/// Read in the order the pop-up lists them; a member that is absent reads as empty or 0.
ClanDescription ReadClanDescription(swfplayer::ASObject& object, bool withOwner)
{
    // The script string is copied into a std::string at once, because the temporary value it comes
    // from ends with the statement.
    const auto text = [&](const char* name) {
        return std::string(object.readMember(swfplayer::String(name)).getString().c_str());
    };
    ClanDescription clan;
    clan.name = text("clan_name");
    if (withOwner)
        clan.owner = text("clan_owner");
    clan.membership = menu_callbacks::IntMember(object, "clan_membership");
    clan.logo = menu_callbacks::IntMember(object, "clan_logo_obj_id");
    clan.color1 = menu_callbacks::IntMember(object, "clan_col1");
    clan.color2 = menu_callbacks::IntMember(object, "clan_col2");
    return clan;
}

// Spares the callers the conversion of each member name to the player's string type.
void Set(swfplayer::ASObject& object, const char* name, const swfplayer::ASValue& value)
{
    object.setMemberByName(swfplayer::String(name), value);
}

const std::vector<CTemplateTeamLogo>& TeamLogos()
{
    // The function returns a reference, so the empty list used without a social manager has to
    // outlive the call; a local vector would not.
    static const std::vector<CTemplateTeamLogo> kNone;
    const CSocialManager* social = CSocialManager::FindInstance();
    return social ? social->getTeamLogos() : kNone;
}

const std::vector<CContainerTeamColor>& TeamColors()
{
    // Static for the same reason as in TeamLogos. With no colours every index is out of range and
    // FillTeamColors writes nothing.
    static const std::vector<CContainerTeamColor> kNone;
    const CSocialManager* social = CSocialManager::FindInstance();
    return social ? social->getTeamLogoColors().m_colors : kNone;
}

/// What a team stores as its logo.
int32_t LogoId(const CTemplateTeamLogo& logo)
{
    // Naming the base class selects its m_value even if another base of the template has a member
    // of that name.
    return logo.CComponentTeamIcons::m_value;
}

/// The logo's picture when the game's files hold it; else empty.
std::string IconName(const CTemplateTeamLogo& logo)
{
    return multiplayer::PictureExists(logo.m_iconName) ? logo.m_iconName : std::string();
}

/// The bar's menu as the user pointer of its team requests; null while it is not loaded.
void* BarMenu()
{
    // The pointer passes through void* and is cast back in OnClanRequestDone, so it must start out
    // as exactly a MenuFreemium*. A null one makes that method drop the outcome.
    return MenuFreemium::GetLoaded();
}

/// A function of a clip of a loaded movie; nothing when the movie or the clip is not there.
void CallClip(int movie, const char* clip, const char* function, std::initializer_list<swfplayer::ASValue> arguments)
{
    if (MenuMovie* loaded = menu_callbacks::LoadedMovie(movie))
        loaded->find(clip).invokeMethod(function, arguments);
}

}  // namespace

namespace freemium
{

// The price and its currency type travel together in one answer object, both read for the same
// item.
void GetCreateTeamPrice(const FunctionCall& call)
{
    const MiscItemsManager& items = MiscItemsManager::GetInstance();
    swfplayer::ASObject* price = menu_callbacks::Answer(call);
    Set(*price, "price", items.GetItemPrice(MiscItem::CreateTeam));
    Set(*price, "price_type", static_cast<int>(items.GetItemPriceType(MiscItem::CreateTeam)));
}

// Only starts the request. The outcome returns through OnClanRequestDone into the bar's queue, and
// ExecuteTeamAction then settles the purchase and tells the pop-up.
void ClanCreate(const FunctionCall& call)
{
    swfplayer::ASObject* object = menu_callbacks::ObjectArg(call, 0);
    if (!object)
        return;
    const ClanDescription clan = ReadClanDescription(*object, false);
    CClanManager::GetInstance().createClan(clan.name, clan.membership, clan.logo, clan.color1, clan.color2,
                                           &MenuFreemium::OnClanRequestDone, BarMenu());
}

// Differs from ClanCreate in sending the owner as well; its outcome arrives as an update, which
// touches no purchase.
void ClanEdit(const FunctionCall& call)
{
    swfplayer::ASObject* object = menu_callbacks::ObjectArg(call, 0);
    if (!object)
        return;
    const ClanDescription clan = ReadClanDescription(*object, true);
    CClanManager::GetInstance().editClan(clan.name, clan.owner, clan.membership, clan.logo, clan.color1, clan.color2,
                                         &MenuFreemium::OnClanRequestDone, BarMenu());
}

// No callback and no user pointer are given, so this request does not report to the bar through
// OnClanRequestDone.
void ClanRefreshData(const FunctionCall& call)
{
    CClanManager::GetInstance().requestClanInfo(menu_callbacks::TextArg(call, 0), nullptr, nullptr);
}

// The argument object is both input and answer: it brings the logo's position and two colours, and
// gets the logo's id, picture and colour values added. A position outside the list returns without
// an answer.
void TeamLogoUpdateByIdx(const FunctionCall& call)
{
    swfplayer::ASObject* object = menu_callbacks::ObjectArg(call, 0);
    if (!object)
        return;
    const int index = menu_callbacks::IntMember(*object, "clan_logo_idx");
    const int color1 = menu_callbacks::IntMember(*object, "clan_col1");
    const int color2 = menu_callbacks::IntMember(*object, "clan_col2");
    const std::vector<CTemplateTeamLogo>& logos = TeamLogos();
    if (index < 0 || index >= static_cast<int>(logos.size()))
        return;
    const CTemplateTeamLogo& logo = logos[static_cast<size_t>(index)];
    Set(*object, "clan_logo_obj_id", LogoId(logo));
    Set(*object, "clan_logo_icon_name", swfplayer::String(IconName(logo)));
    // The last valid position, not the count: 12 logos give 11. The colour line below works the
    // same way and gives -1 when there are no colours.
    Set(*object, "clan_logo_obj_num", static_cast<int>(logos.size()) - 1);
    Set(*object, "clan_colors_num", static_cast<int>(TeamColors().size()) - 1);
    MenuFreemium::FillTeamColors(color1, color2, *object);
    call.result->setObject(object);
}

// The reverse of TeamLogoUpdateByIdx: it finds the position that belongs to a stored logo id, so
// that the picker can open on the team's present logo.
void TeamLogoUpdateByObjId(const FunctionCall& call)
{
    swfplayer::ASObject* object = menu_callbacks::ObjectArg(call, 0);
    if (!object)
        return;
    const int objectId = menu_callbacks::IntMember(*object, "clan_logo_obj_id");
    const std::vector<CTemplateTeamLogo>& logos = TeamLogos();
    if (logos.empty())
        return;
    // Position 0 is the fallback for id 0 and for an unknown id. With logo ids 5, 9 and 14, id 9
    // gives position 1, while id 20 gives position 0.
    size_t index = 0;
    if (objectId != 0)
        for (size_t i = 0; i < logos.size(); ++i)
            if (LogoId(logos[i]) == objectId)
            {
                index = i;
                break;
            }
    Set(*object, "clan_logo_idx", static_cast<int>(index));
    // Written back because the fallback may have picked another logo: in that example id 20
    // becomes 5, and id, position and picture agree again.
    Set(*object, "clan_logo_obj_id", LogoId(logos[index]));
    Set(*object, "clan_logo_icon_name", swfplayer::String(IconName(logos[index])));
    call.result->setObject(object);
}

// The text argument names the invitation. The outcome carries the request's target along, so the
// script can tell which entry was answered.
void InvitationAccept(const FunctionCall& call)
{
    CClanManager::GetInstance().acceptRequest(menu_callbacks::TextArg(call, 0), &MenuFreemium::OnClanRequestDone,
                                              BarMenu());
}

void InvitationIgnore(const FunctionCall& call)
{
    CClanManager::GetInstance().ignoreRequest(menu_callbacks::TextArg(call, 0), &MenuFreemium::OnClanRequestDone,
                                              BarMenu());
}

void ClanLeave(const FunctionCall&)
{
    CClanManager::GetInstance().leaveClan(&MenuFreemium::OnClanRequestDone, BarMenu());
}

// OnDelayedAction asks this handler first. True means that the id was a team request and goes no
// further; false leaves it to the social handler.
bool ExecuteTeamAction(const BaseMenuDeleayedActions::DelayedAction& action)
{
    const bool success = action.m_success;
    CSocialManager* social = CSocialManager::FindInstance();
    const auto teamCreated = [&] {
        // Settled on failure too: a refused creation has to end the purchase request just as a
        // confirmed one does.
        OnlinePurchaseRequestManager::GetInstance().SetRequestState(CRequestPurchaseTeamCreate::kPurchaseId,
                                                                    success ? PURCHASE_CONFIRMED : PURCHASE_REFUSED);
        AchievementsManager::GetInstance().CheckClanAchievements();
        // The pop-up hears of both outcomes, so this call stands before the early return for a
        // failure.
        CallClip(kMovieFreemiumBar, "menu_mp_team_create", "FCB_onTeamCreate", {success});
        if (!success)
            return;
        // Reached only with a new team: the leaderboard timers restart, and the mark for a shown
        // removal from a team is taken back.
        if (CLeaderboardManager* boards = CLeaderboardManager::FindInstance())
            boards->resetRequestTimers();
        MenuMultiplayer::SetRemovedFromTeamShown(false);
    };
    switch (static_cast<uint32_t>(action.m_id))
    {
    case CLAN_REQUEST_CREATE_GROUP: teamCreated(); return true;
    case CLAN_REQUEST_UPDATE_GROUP:
        AchievementsManager::GetInstance().CheckClanAchievements();
        CallClip(kMovieFreemiumBar, "menu_mp_team_create", "FCB_onTeamCreate", {success});
        return true;
    case CLAN_REQUEST_LEAVE:
    case CLAN_REQUEST_DELETE_GROUP:
        // The pending friend ids are dropped only once the player is really out of the team; after
        // a failed request they stay.
        if (success && social)
            social->clearPendingFriendIds();
        CallClip(kMovieFreemiumBar, "menu_mp_team_invites",
                 action.m_id == CLAN_REQUEST_LEAVE ? "FCB_onTeamLeave" : "FCB_onTeamDeleted", {success});
        return true;
    case CLAN_REQUEST_ACCEPT_REQUEST:
    case CLAN_REQUEST_IGNORE_REQUEST:
        // Besides the outcome the script receives the action's string, which OnClanRequestDone
        // filled with the request's target.
        CallClip(kMovieFreemiumBar, "menu_mp_team_invites",
                 action.m_id == CLAN_REQUEST_ACCEPT_REQUEST ? "FCB_onTeamInvitationAccept"
                                                            : "FCB_onTeamInvitationIgnore",
                 {success, swfplayer::ASValue(swfplayer::String(action.m_string))});
        return true;
    case CLAN_REQUEST_GET_GROUP:
    case CLAN_REQUEST_MEMBER_PROFILES:
        // The team view belongs to the multiplayer movie, not the bar, so CallClip quietly does
        // nothing while that movie is not loaded.
        CallClip(kMovieMultiPlayer, "menu_mp_team_view", "FCB_onTeamInfoUpdated", {success});
        return true;
    default: return false;
    }
}

}  // namespace freemium

// Result 0 is success. The outcome is only queued here and handled later from the menu's update;
// without callback data or a user pointer it is dropped.
void MenuFreemium::OnClanRequestDone(int32_t kind, int32_t result, boost::shared_ptr<CClan> /*clan*/,
                                     boost::shared_ptr<SClanCallbackData> data)
{
    if (!data || !data->userData)
        return;
    static_cast<MenuFreemium*>(data->userData)
        ->AddAction({.m_id = kind, .m_success = result == 0, .m_param = -1, .m_string = data->target});
}

// The first colour fills the ColP_ members and the second the ColS_ ones. Each is checked by
// itself, so with 10 colours a first index of 10 writes nothing while a second index of 3 is still
// filled in.
void MenuFreemium::FillTeamColors(int32_t first, int32_t second, swfplayer::ASObject& object)
{
    const std::vector<CContainerTeamColor>& colors = TeamColors();
    const auto fill = [&](int32_t index, const char* red, const char* green, const char* blue) {
        // A colour outside the list keeps what the pop-up shows.
        if (index < 0 || index >= static_cast<int32_t>(colors.size()))
            return;
        // The components are widened to int below, so that the script receives them as numbers.
        const ByteColor& color = colors[static_cast<size_t>(index)].m_color;
        Set(object, red, static_cast<int>(color.red));
        Set(object, green, static_cast<int>(color.green));
        Set(object, blue, static_cast<int>(color.blue));
    };
    fill(first, "ColP_r", "ColP_g", "ColP_b");
    fill(second, "ColS_r", "ColS_g", "ColS_b");
}

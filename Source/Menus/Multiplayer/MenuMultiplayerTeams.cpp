// The team screens of the multiplayer movie: the player's own team or any other, its members and wall, and the
// invitations the player received. Every operation goes to the clan manager without a listener of its own, so that
// its result reaches the hub through the clan manager's standing listener.

#include "Menus/Multiplayer/BoardAndTeamCallbacks.h"
#include "Menus/Multiplayer/MenuMultiplayer.h"
#include "Menus/ScriptObject.h"
#include "Online/CClanManager.h"
#include "Online/CLeaderboardManager.h"
#include "Online/COnlineManager.h"
#include "swfplayer/builtins/ASArray.h"
#include "swfplayer/core/function/FunctionCall.h"

namespace multiplayer
{

namespace
{

// Passed to requestTeamBattle as the board to ask for when a team's total rating is not at hand.
constexpr int32_t kTeamTotalBoard = 1;
constexpr int32_t kRefresh = 1;

/// The text of a value that is a string; the empty text for any other.
std::string Text(const swfplayer::ASValue& value)
{
    return value.getString().c_str();
}

CClanManager& Clans()
{
    return CClanManager::GetInstance();
}

// Builds the script object for one row of the member list. The rank is the caller's and is not
// checked here. The own and owner flags both come from the credential, tested separately, so both
// are true when the player owns the team.
swfplayer::ASObject* MemberObject(swfplayer::Player* player, const CClan& clan, const CClanMember& member, int rank)
{
    auto* object = new swfplayer::ASObject(player);
    const auto set = [&](const char* name, const swfplayer::ASValue& value) {
        object->setMemberByName(swfplayer::String(name), value);
    };
    const std::string credential = member.getCredential();
    set("is_mc", IsOwnCredential(credential));
    set("is_owner", credential == clan.getOwnerCredential());
    set("rank", rank);
    set("display_name", swfplayer::String(member.getDisplayName()));
    set("credential", swfplayer::String(credential));
    set("rating", member.getRating());
    set("rating_group", member.getRatingGroup());
    return object;
}

/// The members from "clan_is_valid" to "request_rating" of the team information object.
void SetClanInfo(swfplayer::ASObject& info, const CClan& clan, bool requestRating)
{
    const auto set = [&](const char* name, const swfplayer::ASValue& value) {
        info.setMemberByName(swfplayer::String(name), value);
    };
    set("clan_is_valid", clan.isValid());
    set("clan_id", swfplayer::String(clan.getId()));
    set("clan_name", swfplayer::String(clan.getName()));
    set("clan_owner", swfplayer::String(clan.getOwnerCredential()));
    set("clan_membership", clan.getMembership());
    set("clan_logo_obj_id", clan.getLogo());
    set("clan_col1", clan.getColor1());
    set("clan_col2", clan.getColor2());
    set("clan_members_count", clan.getMemberCount());
    set("mc_is_clan_owner", clan.findMember(""));
    set("mc_is_member", clan.findMyMember(""));
    set("has_loaded_members", clan.areMembersLoaded());

    // The leaderboard manager is optional: without it the rating is -1 and nothing is requested.
    CLeaderboardManager* boards = CLeaderboardManager::FindInstance();
    const int32_t rating = boards ? boards->getTeamTotalRating(clan.getId()) : -1;
    // A negative rating counts as not yet known. The request does not change the value already
    // read, so this answer still carries the negative number and the movie has to ask again later.
    // The answer's own "request_rating" is false, so an information object handed back as the
    // argument does not start another request.
    if (rating < 0 && requestRating && boards)
        boards->requestTeamBattle(kTeamTotalBoard, 1);
    set("clan_rating", rating);
    set("request_rating", false);
}

/// A new object whose one member is an array, the callback's answer.
swfplayer::ASArray* AnswerList(const swfplayer::FunctionCall& call, const char* name)
{
    // The array is hung into the answer, and the answer into the call's result, before the caller
    // adds anything. A caller that returns early therefore still answers with an object holding an
    // empty array.
    auto* answer = new swfplayer::ASObject(call.getPlayer());
    auto* list = new swfplayer::ASArray(call.getPlayer());
    answer->setMemberByName(swfplayer::String(name), swfplayer::ASValue(list));
    call.result->setObject(answer);
    return list;
}

}  // namespace

void TeamIsClanManagerInitialized(const swfplayer::FunctionCall& call)
{
    call.result->setBool(Clans().isInitialized());
}

void TeamIsWaitingOwnClanData(const swfplayer::FunctionCall& call)
{
    call.result->setBool(Clans().isMyClanRequested());
}

void TeamHasClan(const swfplayer::FunctionCall& call)
{
    call.result->setBool(Clans().hasMyClan());
}

void TeamIsPlayerMissingInClanMembersList(const swfplayer::FunctionCall& call)
{
    // Reports the removal only until the movie has noted, through TeamSetRemovedFromTeamShown,
    // that the player was told; after that the answer is false even if the clan manager still
    // reports it.
    call.result->setBool(!MenuMultiplayer::IsRemovedFromTeamShown() && Clans().isRemovedFromClan());
}

void TeamSetRemovedFromTeamShown(const swfplayer::FunctionCall& /*call*/)
{
    MenuMultiplayer::SetRemovedFromTeamShown(true);
}

void TeamClanGetInfo(const swfplayer::FunctionCall& call)
{
    // Leaving out "request_rating" means yes, while leaving out "get_members" means no, so a plain
    // call may ask for the rating but never for the member list.
    const swfplayer::ASValue requestRatingMember = ArgumentMember(call, "request_rating");
    const bool requestRating = requestRatingMember.isUndefined() || requestRatingMember.toBool();
    const bool getMembers = ArgumentMember(call, "get_members").toBool();
    const std::string invitationId = Text(ArgumentMember(call, "invitation_id"));
    const std::string clanId = Text(ArgumentMember(call, "clan_id"));

    // The result is set before the team is looked up, so that each early return below still gives
    // the movie an object with a "membersArr" array, empty if need be.
    auto* info = new swfplayer::ASObject(call.getPlayer());
    auto* members = new swfplayer::ASArray(call.getPlayer());
    info->setMemberByName(swfplayer::String("membersArr"), swfplayer::ASValue(members));
    call.result->setObject(info);

    CClanManager& clans = Clans();
    // An invitation id takes precedence, and "clan_id" is then ignored. The invited team comes
    // from the invitation itself instead of a lookup by team id.
    const boost::shared_ptr<CClan> clan =
        !invitationId.empty() ? clans.getInvitationClan(invitationId) : clans.getClan(clanId, kRefresh);
    if (!clan)
    {
        // A default-constructed team supplies the logo and colours, so the movie has something to
        // draw. The remaining team members, such as "clan_name", are not set in this case, and the
        // movie must test "clan_is_valid" first.
        const CClan empty;
        info->setMemberByName(swfplayer::String("clan_is_valid"), false);
        info->setMemberByName(swfplayer::String("clan_logo_obj_id"), empty.getLogo());
        info->setMemberByName(swfplayer::String("clan_col1"), empty.getColor1());
        info->setMemberByName(swfplayer::String("clan_col2"), empty.getColor2());
        return;
    }
    SetClanInfo(*info, *clan, requestRating);
    if (!getMembers)
        return;
    // The members arrive later: this call answers with an empty array and "has_loaded_members"
    // false, and the movie has to call again. Each such call issues the request anew.
    if (clan->isValid() && !clan->areMembersLoaded())
    {
        clans.requestClanDetails(clan->getId(), nullptr, nullptr);
        return;
    }
    // Reached with unloaded members only for a team that is not valid, for which no details are
    // requested.
    if (!clan->areMembersLoaded())
        return;
    // Rank follows the order of getMembers, with no sorting here, and is one more than the array
    // index. It also advances past a null entry: with the second of three missing, ranks 1 and 3
    // land at indexes 0 and 2, and index 1 stays unset.
    int rank = 1;
    for (const boost::shared_ptr<CClanMember>& member : clan->getMembers())
    {
        if (member)
            members->setAt(rank - 1, swfplayer::ASValue(MemberObject(call.getPlayer(), *clan, *member, rank)));
        ++rank;
    }
}

void TeamGetInvitesCount(const swfplayer::FunctionCall& call)
{
    call.result->setNumber(Clans().getInvitationCount());
}

void TeamViewClanLeave(const swfplayer::FunctionCall& /*call*/)
{
    Clans().leaveClan(nullptr, nullptr);
}

void TeamViewClanJoin(const swfplayer::FunctionCall& call)
{
    // Text does not convert other types, so an id passed as a number reaches the manager as empty
    // text.
    Clans().joinClan(Text(call.arg(0)), nullptr, nullptr);
}

void TeamViewClanKickPlayer(const swfplayer::FunctionCall& call)
{
    Clans().removeMember(Text(call.arg(0)), nullptr, nullptr);
}

void TeamViewWallPost(const swfplayer::FunctionCall& call)
{
    const std::string text = Text(ArgumentMember(call, "msg_to_post"));
    const std::string clanId = Text(ArgumentMember(call, "clan_id"));
    // The message comes first and the team id second, while watchWall takes the team id first.
    // Both are strings, so a swap would compile unnoticed.
    Clans().postOnWall(text, clanId, nullptr, nullptr);
}

void TeamViewWallWatch(const swfplayer::FunctionCall& call)
{
    const bool enable = ArgumentMember(call, "enable").toBool();
    const std::string clanId = Text(ArgumentMember(call, "clan_id"));
    Clans().watchWall(clanId, enable, nullptr, nullptr);
}

void TeamViewWallGetMessages(const swfplayer::FunctionCall& call)
{
    const boost::shared_ptr<CClan> clan = Clans().getClan(Text(call.arg(0)), kRefresh);
    swfplayer::ASArray* messages = AnswerList(call, "messagesArr");
    // ScriptObject takes the player by reference, so no message can be built without one; the
    // empty array is already in the result.
    if (!call.getPlayer())
        return;
    const std::string owner = clan->getOwnerCredential();
    for (const boost::shared_ptr<CWallPost>& post : clan->getWallPosts())
    {
        // Messages are appended with push, so a null post leaves no gap, unlike a null entry in
        // the member list.
        if (!post)
            continue;
        ScriptObject message(*call.getPlayer());
        // "is_owner" tells whether the post's author owns the team, not whether the local player
        // wrote it.
        message.Set("is_owner", post->getCredential() == owner)
            .Set("id", post->getId())
            .Set("author", post->getActor())
            .Set("creation", post->getCreation())
            .Set("text", post->getText())
            .Set("text_legth", static_cast<int>(post->getText().size()));
        messages->push(swfplayer::ASValue(message.Get()));
    }
}

void TeamInvitesClanInvitePlayer(const swfplayer::FunctionCall& call)
{
    Clans().addMember(Text(call.arg(0)), nullptr, nullptr);
}

void TeamInvitesGetInvitations(const swfplayer::FunctionCall& call)
{
    swfplayer::ASArray* invitations = AnswerList(call, "invitationsArr");
    int index = 0;
    // An invitation without its team leaves its place empty, as the movie counts places.
    for (const boost::shared_ptr<CClanInvitation>& invitation : Clans().getInvitations())
    {
        // A null invitation and one without a team are treated alike, as a null team.
        const boost::shared_ptr<CClan> clan = invitation ? invitation->getClan() : nullptr;
        if (clan)
        {
            auto* object = new swfplayer::ASObject(call.getPlayer());
            object->setMemberByName(swfplayer::String("invitation_id"), swfplayer::String(invitation->getRequestId()));
            object->setMemberByName(swfplayer::String("credential"), swfplayer::String(invitation->getCredential()));
            object->setMemberByName(swfplayer::String("clan_id"), swfplayer::String(clan->getId()));
            object->setMemberByName(swfplayer::String("clan_name"), swfplayer::String(clan->getName()));
            invitations->setAt(index, swfplayer::ASValue(object));
        }
        // Counts skipped entries too: if the first of two invitations has no team, the second is
        // stored at index 1 and index 0 stays unset.
        ++index;
    }
}

}  // namespace multiplayer

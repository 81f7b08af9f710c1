// The team screens' callbacks over the clan manager, and the team requests that the screens wait on.

#include "Game/Multiplayer/OnlineScreensRig.h"

#include <gtest/gtest.h>

namespace
{

using menus_test::Value;
using online_screens::OnlineScreens;

// The callbacks are called as the screens' script calls them, and the test plays the service by
// answering the requests that result.
class TeamScreen : public OnlineScreens
{
protected:
    // The members given choose the team: an invitation id, a team id, or neither for the player's
    // own team.
    Value Info(std::initializer_list<std::pair<const char*, swfplayer::ASValue>> members)
    {
        return Call("CBMenu_Team_ClanGetInfo", {Object(members)});
    }

    /// The player joins "g7", owned by "anonymous:b", as its second member.
    void JoinTeam()
    {
        // A join of an unknown team first reads the group and its members' profiles. The join
        // itself is sent by the second call, once the team is known.
        Call("CBMenu_TeamView_ClanJoin", {"g7"});
        Answer(OnlineOp::kGetGroup, {ParseJson(Group("g7", "anonymous:b", {"anonymous:b"}))});
        Answer(OnlineOp::kReadProfiles, {Member("anonymous:b", 1400)});
        Call("CBMenu_TeamView_ClanJoin", {"g7"});
        Answer(OnlineOp::kAddGroupMember, {});
        // After the join the team is read again. The loop answers whichever read is waiting until
        // none is left, so the helper does not depend on their order or number. The group now
        // lists the player too.
        while (client->PendingCount(OnlineOp::kGetGroup) || client->PendingCount(OnlineOp::kReadProfiles))
        {
            if (client->PendingCount(OnlineOp::kGetGroup))
                Answer(OnlineOp::kGetGroup, {ParseJson(Group("g7", "anonymous:b", {"anonymous:b", "anonymous:u1"}))});
            else
                Answer(OnlineOp::kReadProfiles, {Member("anonymous:b", 1400), Member("anonymous:u1", 1300)});
        }
        ASSERT_TRUE(Clans().hasMyClan());
        // Drops what the join told the clips, so that a test sees only its own calls.
        Calls();
    }
};

// Without a team the answer still has all the members that the screen reads, with fixed defaults:
// colours 2 and 3, a rating of -1 and an empty list.
TEST_F(TeamScreen, APlayerWithoutATeamIsShownAnEmptyOneAndTheTeamBoardIsAskedFor)
{
    Connect();
    EXPECT_TRUE(Call("CBMenu_Team_IsClanManagerInitialized").Bool());
    EXPECT_FALSE(Call("CBMenu_Team_IsWatingOwnClanData").Bool());
    EXPECT_FALSE(Call("CBMenu_Team_HasClan").Bool());
    EXPECT_EQ(Call("CBMenu_Team_GetInvitesCount").Int(), 0);

    const Value info = Info({});
    EXPECT_EQ(info["membersArr"].Size(), 0);
    EXPECT_FALSE(info["clan_is_valid"].Bool());
    EXPECT_TRUE(info["clan_is_valid"].IsBool());
    EXPECT_EQ(info["clan_id"].Text(), "");
    EXPECT_EQ(info["clan_name"].Text(), "");
    EXPECT_EQ(info["clan_membership"].Int(), 0);
    EXPECT_EQ(info["clan_logo_obj_id"].Int(), 0);
    EXPECT_EQ(info["clan_col1"].Int(), 2);
    EXPECT_EQ(info["clan_col2"].Int(), 3);
    EXPECT_EQ(info["clan_members_count"].Int(), 0);
    EXPECT_FALSE(info["mc_is_clan_owner"].Bool());
    EXPECT_FALSE(info["mc_is_member"].Bool());
    EXPECT_FALSE(info["has_loaded_members"].Bool());
    EXPECT_EQ(info["clan_rating"].Int(), -1);
    EXPECT_FALSE(info["request_rating"].Bool());
    EXPECT_EQ(client->PendingCount(OnlineOp::kGetGroup), 0u) << "nothing is read for no team";
    // The two kinds are added up because either may be used. What matters is that one board
    // request is waiting, and Connect has already answered the earlier one.
    EXPECT_EQ(client->PendingCount(OnlineOp::kLeaderboardTop) + client->PendingCount(OnlineOp::kLeaderboardAround), 1u);

    // An invitation that is not there gives the short form.
    const Value missing = Info({{"invitation_id", "r9"}});
    // The short form has the validity and the colours but no id or rating, so a script must check
    // clan_is_valid before it reads those.
    EXPECT_FALSE(missing["clan_is_valid"].Bool());
    EXPECT_EQ(missing["clan_col1"].Int(), 2);
    EXPECT_TRUE(missing["clan_id"].IsUndefined());
    EXPECT_TRUE(missing["clan_rating"].IsUndefined());

    // A team never seen is read.
    const Value unseen = Info({{"clan_id", "g9"}, {"request_rating", false}});
    // The id comes back at once, but the team stays invalid until the service answers. The script
    // is told through FCB_onTeamInfoUpdated and then asks again.
    EXPECT_EQ(unseen["clan_id"].Text(), "g9");
    EXPECT_FALSE(unseen["clan_is_valid"].Bool());
    EXPECT_EQ(client->PendingParams(OnlineOp::kGetGroup)["group_id"].asString(), "g9");
    Answer(OnlineOp::kGetGroup, {ParseJson(Group("g9", "anonymous:c", {"anonymous:c"}))});
    EXPECT_EQ(Calls(), "menu_mp_team_view.FCB_onTeamInfoUpdated(true);");
    // The name comes back as the service sent it, with its markup untouched.
    EXPECT_EQ(Info({{"clan_id", "g9"}})["clan_name"].Text(), "Team <b>");

    // The wall of no team is empty.
    EXPECT_EQ(Call("CBMenu_TeamView_Wall_GetMessages", {""})["messagesArr"].Size(), 0);
}

// The group's reply lists only credentials. Names and ratings come with the profiles, so the list
// stays empty between the two answers.
TEST_F(TeamScreen, TheMembersComeOnceLoadedRankedByRating)
{
    Connect();
    Clans().createClan("Team", 0, 9, 1, 4, nullptr, nullptr);
    Answer(OnlineOp::kCreateGroup, {ParseJson(Group("g1", "anonymous:u1", {"anonymous:u1", "anonymous:b"}))});
    // Asked before the members' profiles have come: none yet.
    EXPECT_EQ(Info({{"get_members", true}})["membersArr"].Size(), 0);
    Answer(OnlineOp::kReadProfiles, {Member("anonymous:u1", 1300), Member("anonymous:b", 1400)});

    const Value info = Info({{"get_members", true}});
    EXPECT_TRUE(info["clan_is_valid"].Bool());
    EXPECT_TRUE(info["mc_is_clan_owner"].Bool());
    EXPECT_TRUE(info["mc_is_member"].Bool());
    EXPECT_EQ(info["clan_owner"].Text(), "anonymous:u1");
    const Value members = info["membersArr"];
    ASSERT_EQ(members.Size(), 2);
    // The service listed the player first, but 1400 beats 1300, so "anonymous:b" gets rank 1 and
    // the player rank 2.
    EXPECT_EQ(members[0]["rank"].Int(), 1);
    EXPECT_EQ(members[0]["credential"].Text(), "anonymous:b");
    EXPECT_EQ(members[0]["rating"].Int(), 1400);
    EXPECT_FALSE(members[0]["is_mc"].Bool());
    EXPECT_FALSE(members[0]["is_owner"].Bool());
    EXPECT_EQ(members[1]["rank"].Int(), 2);
    EXPECT_TRUE(members[1]["is_mc"].Bool());
    EXPECT_TRUE(members[1]["is_owner"].Bool());
    EXPECT_EQ(members[1]["display_name"].Text(), "N anonymous:u1");
}

// JoinTeam makes "anonymous:b" the owner, so the player is an ordinary member here. Each refused
// action is checked by the absence of its request.
TEST_F(TeamScreen, AMemberWhoDoesNotOwnTheTeamSendsNoKickAndNoEmptyPost)
{
    Connect();
    JoinTeam();
    EXPECT_TRUE(Call("CBMenu_Team_HasClan").Bool());
    EXPECT_FALSE(Info({})["mc_is_clan_owner"].Bool());
    Call("CBMenu_TeamView_ClanKickPlayer", {"anonymous:b"});
    EXPECT_EQ(client->PendingCount(OnlineOp::kRemoveGroupMember), 0u);
    Call("CBMenu_TeamView_Wall_Post", {Object({{"msg_to_post", ""}, {"clan_id", "g7"}})});
    EXPECT_EQ(client->PendingCount(OnlineOp::kPostOnWall), 0u);
    // The player is already in "g7", so no join may be sent for "g8".
    Call("CBMenu_TeamView_ClanJoin", {"g8"});
    EXPECT_EQ(client->PendingCount(OnlineOp::kAddGroupMember), 0u) << "one team at a time";

    // A post goes out, and its outcome reaches the team view.
    Call("CBMenu_TeamView_Wall_Post", {Object({{"msg_to_post", "Hello"}, {"clan_id", "g7"}})});
    EXPECT_EQ(client->PendingParams(OnlineOp::kPostOnWall)["text"].asString(), "Hello");
    Answer(OnlineOp::kPostOnWall, {});
    rig->Frames(2);
    // Two frames let the queued outcome through. It is searched for because other calls may stand
    // beside it.
    EXPECT_NE(Calls().find("menu_mp_team_view.FCB_onPostOnWall(true);"), std::string::npos);
}

TEST_F(TeamScreen, TheWallShowsItsPostsAsTheyCame)
{
    Connect();
    JoinTeam();
    // Watching only marks the wall as wanted. The request is sent from a later update.
    Call("CBMenu_TeamView_Wall_Watch", {Object({{"enable", true}, {"clan_id", "g7"}})});
    // The number of frames is limited, so a request that never comes fails the assertion below and
    // does not hang the test.
    for (int frame = 0; frame < 3 && !client->PendingCount(OnlineOp::kGetWall); ++frame)
    {
        Frame();
        Clans().update(kFrameMs);
    }
    ASSERT_EQ(client->PendingCount(OnlineOp::kGetWall), 1u);
    // The reply has the newer post first, and the screen's list must keep that order.
    Answer(
        OnlineOp::kGetWall,
        {ParseJson(
             R"({"id":"p2","actor":{"credential":"anonymous:b"},"text":"h\u00e9llo","creation":"2013-06-20 18:00:00"})"),
         ParseJson(
             R"({"id":"p1","actor":{"credential":"anonymous:u1"},"text":"<i>hi</i>","creation":"2013-06-20 17:00:00"})")});
    // The authors' names come from their profiles, which must be answered before the messages are
    // read.
    while (client->PendingCount(OnlineOp::kReadProfiles))
        Answer(OnlineOp::kReadProfiles, {Member("anonymous:b", 1400), Member("anonymous:u1", 1300)});
    const Value messages = Call("CBMenu_TeamView_Wall_GetMessages", {"g7"})["messagesArr"];
    ASSERT_EQ(messages.Size(), 2);
    // is_owner tells whether the author owns the team. "anonymous:b" does, so the flag is set on
    // the other member's post and not on the player's own.
    EXPECT_TRUE(messages[0]["is_owner"].Bool());
    EXPECT_EQ(messages[0]["id"].Text(), "p2");
    EXPECT_EQ(messages[0]["text_legth"].Int(), 6) << "five letters, one of two bytes";
    EXPECT_FALSE(messages[1]["is_owner"].Bool());
    // Markup in a post is handed over unchanged.
    EXPECT_EQ(messages[1]["text"].Text(), "<i>hi</i>");
    EXPECT_EQ(messages[1]["author"].Text(), "N anonymous:u1");
}

TEST_F(TeamScreen, TheInvitationsListTheirTeams)
{
    Connect({ParseJson(R"({"id":"r1","game":"2002","group":{"id":"g4","name":"Four","owner":{"credential":"x:1"}}})"),
             ParseJson(R"({"id":"r2","game":"2002","group":{"id":"g5","name":"Five","owner":{"credential":"x:2"}}})")});
    EXPECT_EQ(Call("CBMenu_Team_GetInvitesCount").Int(), 2);
    const Value invitations = Call("CBMenu_TeamInvites_GetInvitations")["invitationsArr"];
    ASSERT_EQ(invitations.Size(), 2);
    EXPECT_EQ(invitations[1]["invitation_id"].Text(), "r2");
    EXPECT_EQ(invitations[1]["clan_id"].Text(), "g5");
    EXPECT_EQ(invitations[1]["clan_name"].Text(), "Five");
    // The reply names no sender, so the credential is empty. The team owner's "x:2" is not used in
    // its place.
    EXPECT_EQ(invitations[1]["credential"].Text(), "");
    // The invitation itself carries the team's name, so the team can be shown without a read of
    // the group.
    EXPECT_EQ(Info({{"invitation_id", "r1"}})["clan_name"].Text(), "Four");
}

// The manager knows that the player was removed, and the hub remembers that he was told. The
// callback answers true only while the first holds and the second does not.
TEST_F(TeamScreen, ThePlayerIsToldOnceThatTheTeamRemovedHim)
{
    // Connect cannot be used here, because it answers that there is no stored profile. This
    // player's profile says that he is a member of "g7" and does not own it.
    LogIn();
    OnlineReply profile = Reply();
    profile.responses.push_back(ParseJson(R"({"_clan_info":{"_clan_id":"g7","_is_owned":false}})"));
    ASSERT_TRUE(client->Finish(OnlineOp::kLoadMyProfile, profile));
    Frame();
    Clans().setActive();
    // The reads may come in any order, so each is answered as it appears. The group lists only
    // "anonymous:b", and the player's absence from it is what marks him as removed.
    while (client->PendingCount(OnlineOp::kGetGroup) || client->PendingCount(OnlineOp::kReadProfiles) ||
           client->PendingCount(OnlineOp::kListRequests))
    {
        if (client->PendingCount(OnlineOp::kGetGroup))
            Answer(OnlineOp::kGetGroup, {ParseJson(Group("g7", "anonymous:b", {"anonymous:b"}))});
        else if (client->PendingCount(OnlineOp::kReadProfiles))
            Answer(OnlineOp::kReadProfiles, {Member("anonymous:b", 1400)});
        else
            Answer(OnlineOp::kListRequests, {});
    }
    ASSERT_TRUE(Clans().isRemovedFromClan());
    EXPECT_TRUE(Call("CBMenu_Team_IsPlayerMissingInClanMembersList").Bool());
    Call("CBMenu_Team_SetRemovedFromTeamShown");
    // Only the notice is silenced. The manager's own state is not changed by it.
    EXPECT_FALSE(Call("CBMenu_Team_IsPlayerMissingInClanMembersList").Bool());
    // A new hub asks the manager again.
    rig->menus.UnloadMovies(nullptr);
    rig->Go(eMenus::MainMenu101);
    EXPECT_TRUE(Call("CBMenu_Team_IsPlayerMissingInClanMembersList").Bool());
}

// Requests are named by number. The test asks which may start and which are running, first with
// none pending, then during a join, then while an invitation is being answered.
TEST_F(TeamScreen, TeamRequestsTellTheScreensWhatMayStart)
{
    Connect({ParseJson(R"({"id":"r1","game":"2002","group":{"id":"g4","name":"Four","owner":{"credential":"x:1"}}})")});
    // With no request pending, kinds 1 to 5 may start, and the numbers on either side, 0 and 6,
    // may not.
    for (const int kind : {0, 1, 2, 3, 4, 5, 6})
        EXPECT_EQ(Call("CBTeam_IsRequestPossible", {kind}).Bool(), kind >= 1 && kind <= 5) << kind;

    Call("CBMenu_TeamView_ClanJoin", {"g7"});
    Answer(OnlineOp::kGetGroup, {ParseJson(Group("g7", "anonymous:b", {"anonymous:b"}))});
    Answer(OnlineOp::kReadProfiles, {Member("anonymous:b", 1400)});
    // The second call sends the join, as the first only had the team read.
    Call("CBMenu_TeamView_ClanJoin", {"g7"});
    ASSERT_EQ(client->PendingCount(OnlineOp::kAddGroupMember), 1u);
    // While the join is pending only kind 4 may still start.
    for (const auto& [kind, possible] : {std::pair{1, false}, {2, false}, {3, false}, {4, true}, {5, false}})
        EXPECT_EQ(Call("CBTeam_IsRequestPossible", {kind}).Bool(), possible) << kind;
    // The one pending join counts as running under both kind 3 and kind 5.
    for (const auto& [kind, running] : {std::pair{1, false}, {2, false}, {3, true}, {4, false}, {5, true}, {12, false}})
        EXPECT_EQ(Call("CBTeam_IsRequestRunning", {kind}).Bool(), running) << kind;
    // The join has to be finished before the next part, or it would still be pending beside the
    // invitation's answer.
    Answer(OnlineOp::kAddGroupMember, {}, 409);

    // An invitation's answer is found by its id, exactly.
    BarCall("CBMenu_TeamInvites_InvitationIgnore", {"r1"});
    ASSERT_EQ(client->PendingCount(OnlineOp::kIgnoreRequest), 1u);
    EXPECT_TRUE(Call("CBTeam_IsRequestRunning", {8, "r1"}).Bool());
    EXPECT_FALSE(Call("CBTeam_IsRequestRunning", {8, "r2"}).Bool());
    // The id alone is not enough: "r1" is being ignored, which is kind 8, so kind 6 with the same
    // id is not running.
    EXPECT_FALSE(Call("CBTeam_IsRequestRunning", {6, "r1"}).Bool());
}

// The calls cross between two movies: the pop-ups are opened from the multiplayer movie's script,
// but their clips are in the currency bar. No frame is run, as these calls do not go through the
// hub's queue.
TEST_F(TeamScreen, TheTeamViewAndTheTeamPopUpsOpenEachOther)
{
    Connect();
    Call("CBTeam_TeamView_InitTeamInfo", {Object({{"invitation_id", "r1"}, {"clan_id", "g4"}, {"get_members", true}})});
    Call("CBTeam_TeamView_Reset");
    // The object's members arrive as separate arguments in a fixed order, and the reset arrives as
    // a focus event.
    EXPECT_EQ(Calls(), "menu_mp_team_view.initTeamInfo(r1,g4,true);menu_mp_team_view.onFocusIn();");
    Call("CBTeam_OpenPopupTeamCreate", {true});
    // With a second argument of true the pop-up is opened with false, whereas the single argument
    // above opens it with true.
    Call("CBTeam_OpenPopupTeamCreate", {true, true});
    Call("CBTeam_OpenPopupTeamInvites");
    EXPECT_EQ(BarCalls(),
              "menu_mp_team_create._open(true);menu_mp_team_create._open(false);menu_mp_team_invites._open();");
}

}  // namespace

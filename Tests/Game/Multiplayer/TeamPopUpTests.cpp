// The currency bar's team pop-ups: the price and purchase of a team, its logo and colours, invitations and leaving.

#include "Game/Multiplayer/OnlineScreensRig.h"
#include "Profile/Economy/CRequestPurchaseTeamCreate.h"
#include "Profile/Economy/OnlinePurchaseRequestManager.h"

#include <gtest/gtest.h>

namespace
{

using menus_test::Value;
using online_screens::OnlineScreens;

// The pop-ups belong to the currency bar, so their callbacks go through BarCall and their script
// objects are made for that movie's player. The charge is the exception: it is called from the
// multiplayer movie.
class TeamPopUps : public OnlineScreens
{
protected:
    TeamPopUps()
    {
        // The logos and colours, into the social manager that the game now has.
        test::MemoryFileSystem teams;
        // This file system is local to the constructor, so Create has to read all it needs from it
        // before returning.
        teams.AddFixtures("teams");
        EXPECT_TRUE(GameDataManager::GetInstance().Create(teams));
    }

    // Destroyed after each test, so that an unsettled request cannot carry over into the next one.
    ~TeamPopUps() override { OnlinePurchaseRequestManager::DestroyInstance(); }

    static OnlinePurchaseRequestManager& Requests() { return OnlinePurchaseRequestManager::GetInstance(); }
    static int64_t Cash() { return GetCurrentProfile().career.Cash.Get(); }

    /// Charges the team's price as the creation pop-up does, then asks for the team.
    void BuyTeam()
    {
        // A refused charge answers undefined, so the 0 is accepted only together with the check
        // that the value is defined.
        const Value charged = Call("CBMenu_TeamCreate_ClanCreateCharge", {false});
        ASSERT_EQ(charged.Int(), 0);
        ASSERT_FALSE(charged.IsUndefined());
        BarCall("CBMenu_TeamCreate_ClanCreate", {Object({{"clan_name", "Team"},
                                                         {"clan_membership", 0},
                                                         {"clan_logo_obj_id", 9},
                                                         {"clan_col1", 1},
                                                         {"clan_col2", 4}},
                                                        kMovieFreemiumBar)});
        // A failed ASSERT_ leaves only this helper, and the calling test goes on.
        ASSERT_EQ(client->PendingCount(OnlineOp::kCreateGroup), 1u);
    }

    swfplayer::ASObject* Picker(std::initializer_list<std::pair<const char*, swfplayer::ASValue>> members)
    {
        return Object(members, kMovieFreemiumBar);
    }
};

// The cash is followed through both outcomes: 1000 less 300 is 700, a refusal brings back 1000,
// and the second purchase leaves 700 before the reward.
TEST_F(TeamPopUps, ATeamThatTheServiceRefusesIsRefundedAndOneThatItMakesIsPaid)
{
    Connect();
    GetCurrentProfile().career.Cash = 1000;
    const Value price = BarCall("CBMenu_TeamCreate_GetCreateTeamPrice");
    EXPECT_EQ(price["price"].Int(), 300);
    EXPECT_EQ(price["price_type"].Int(), 1);

    BuyTeam();
    EXPECT_EQ(Cash(), 700);
    // The service refuses with 409. The pop-up hears of it through the hub's queue, hence the
    // extra frames, while the refund is checked after the request manager's own update.
    Answer(OnlineOp::kCreateGroup, {}, 409);
    rig->Frames(2);
    EXPECT_EQ(BarCalls(), "menu_mp_team_create.FCB_onTeamCreate(false);");
    Requests().Update(kFrameMs);
    EXPECT_EQ(Cash(), 1000) << "the whole price comes back";
    EXPECT_FALSE(Requests().HasUnsettledRequest(CRequestPurchaseTeamCreate::kPurchaseId));

    // Raised beforehand, so that finding it down at the end proves that creating a team clears it.
    MenuMultiplayer::SetRemovedFromTeamShown(true);
    BuyTeam();
    Answer(OnlineOp::kCreateGroup, {ParseJson(Group("g1", "anonymous:u1", {"anonymous:u1"}))});
    rig->Frames(2);
    // Searched for and not compared whole, because the bar may be told other things when a team is
    // made.
    EXPECT_NE(BarCalls().find("menu_mp_team_create.FCB_onTeamCreate(true);"), std::string::npos);
    Requests().Update(kFrameMs);
    Requests().Update(kFrameMs);
    // Paid, and the team's owner is rewarded by his achievement (10 cash each in the test's data).
    EXPECT_EQ(Cash(), 700 + 10);
    EXPECT_FALSE(Requests().HasUnsettledRequest(CRequestPurchaseTeamCreate::kPurchaseId));
    EXPECT_TRUE(Clans().hasMyClan());
    EXPECT_FALSE(MenuMultiplayer::IsRemovedFromTeamShown());
}

// The player has 100 and the team costs 300. The charge must answer undefined and leave no request
// open, or a later settlement could pay back cash that was never taken.
TEST_F(TeamPopUps, AChargeThePlayerCannotPayTakesNothing)
{
    Connect();
    GetCurrentProfile().career.Cash = 100;
    EXPECT_TRUE(Call("CBMenu_TeamCreate_ClanCreateCharge", {false}).IsUndefined());
    EXPECT_EQ(Cash(), 100);
    EXPECT_FALSE(Requests().HasUnsettledRequest(CRequestPurchaseTeamCreate::kPurchaseId));
}

TEST_F(TeamPopUps, TheOwnerEditsTheTeamAndTheOutcomeReachesThePopUp)
{
    Connect();
    CreateTeam();
    // Drops what the bar was told while the team was made, so that the exact comparison below sees
    // only the edit.
    BarCalls();
    // Nothing changed: nothing is sent.
    BarCall("CBMenu_TeamCreate_ClanEdit", {Object({{"clan_name", ""},
                                                   {"clan_owner", ""},
                                                   {"clan_membership", -1},
                                                   {"clan_logo_obj_id", -1},
                                                   {"clan_col1", -1},
                                                   {"clan_col2", -1}},
                                                  kMovieFreemiumBar)});
    // An empty text or -1 means that the member is unchanged, and an edit made only of these sends
    // no request.
    EXPECT_EQ(client->PendingCount(OnlineOp::kUpdateGroup), 0u);
    BarCall("CBMenu_TeamCreate_ClanEdit", {Object({{"clan_name", "Renamed"},
                                                   {"clan_owner", ""},
                                                   {"clan_membership", -1},
                                                   {"clan_logo_obj_id", -1},
                                                   {"clan_col1", -1},
                                                   {"clan_col2", -1}},
                                                  kMovieFreemiumBar)});
    // One real change is enough to send the update.
    EXPECT_EQ(client->PendingParams(OnlineOp::kUpdateGroup)["name"].asString(), "Renamed");
    // A refused edit is told through the same clip function as a refused creation, so the pop-up
    // has one handler for both.
    Answer(OnlineOp::kUpdateGroup, {}, 403);
    rig->Frames(2);
    EXPECT_EQ(BarCalls(), "menu_mp_team_create.FCB_onTeamCreate(false);");

    // The argument is a number where a script object is expected, and no read of the group may
    // follow from it.
    BarCall("CBMenu_TeamCreate_ClanRefreshData", {5});
    EXPECT_EQ(client->PendingCount(OnlineOp::kGetGroup), 0u);
}

// The test data has three logos, with ids 5, 9 and 12 at indices 0, 1 and 2. The pop-up passes an
// object with its choice, and the answer holds the logo and the two colours split into red, green
// and blue.
TEST_F(TeamPopUps, TheLogoPickerFillsTheLogoAndItsColours)
{
    Connect();
    swfplayer::ASObject* picker = Picker({{"clan_logo_idx", 1}, {"clan_col1", 0}, {"clan_col2", 4}});
    const Value byIndex = BarCall("CBMenu_TeamCreate_TeamLogoUpdateByIdx", {picker});
    EXPECT_EQ(byIndex["clan_logo_obj_id"].Int(), 9);
    EXPECT_EQ(byIndex["clan_logo_icon_name"].Text(), "team_logo_9.png");
    // Both of these equal the last valid index here, not the number of entries: logos run from 0
    // to 2 and colours from 0 to 4.
    EXPECT_EQ(byIndex["clan_logo_obj_num"].Int(), 2);
    EXPECT_EQ(byIndex["clan_colors_num"].Int(), 4);
    EXPECT_EQ(byIndex["ColP_r"].Int(), 153);
    EXPECT_EQ(byIndex["ColP_g"].Int(), 102);
    EXPECT_EQ(byIndex["ColP_b"].Int(), 51);
    EXPECT_EQ(byIndex["ColS_b"].Int(), 9);

    // A logo whose picture is not in the files has no icon; a colour outside the list is not written.
    const Value missing = BarCall("CBMenu_TeamCreate_TeamLogoUpdateByIdx",
                                  {Picker({{"clan_logo_idx", 0}, {"clan_col1", 2}, {"clan_col2", 5}})});
    EXPECT_EQ(missing["clan_logo_icon_name"].Text(), "");
    EXPECT_EQ(missing["ColP_r"].Int(), 255);
    // Colour 5 is one past the end, so its members stay unset, while colour 2 in the same call is
    // still written.
    EXPECT_TRUE(missing["ColS_r"].IsUndefined());
    // One step outside either end of the logo list. Such an index answers undefined and is not
    // clamped.
    for (const int index : {-1, 3})
        EXPECT_TRUE(
            BarCall("CBMenu_TeamCreate_TeamLogoUpdateByIdx", {Picker({{"clan_logo_idx", index}})}).IsUndefined())
            << index;
    EXPECT_TRUE(BarCall("CBMenu_TeamCreate_TeamLogoUpdateByIdx", {5}).IsUndefined());

    // An id that no logo has falls back to the first logo, index 0 with id 5. Unlike the lookup by
    // index, this one does not write clan_logo_obj_num, so the 99 passed in survives.
    for (const int unknown : {0, 77})
    {
        const Value byId = BarCall("CBMenu_TeamCreate_TeamLogoUpdateByObjId",
                                   {Picker({{"clan_logo_obj_id", unknown}, {"clan_logo_obj_num", 99}})});
        EXPECT_EQ(byId["clan_logo_idx"].Int(), 0) << unknown;
        EXPECT_EQ(byId["clan_logo_obj_id"].Int(), 5) << unknown;
        EXPECT_EQ(byId["clan_logo_obj_num"].Int(), 99) << "left as the pop-up had it";
    }
    const Value known = BarCall("CBMenu_TeamCreate_TeamLogoUpdateByObjId", {Picker({{"clan_logo_obj_id", 12}})});
    EXPECT_EQ(known["clan_logo_idx"].Int(), 2);
}

TEST_F(TeamPopUps, InvitationsAreAnsweredAndTheTeamLeftFromThePopUp)
{
    // One invitation is waiting, "r1" from team "g4".
    Connect({ParseJson(R"({"id":"r1","game":"2002","group":{"id":"g4","name":"Four","owner":{"credential":"x:1"}}})")});
    // An empty id must not become a request.
    BarCall("CBMenu_TeamInvites_InvitationAccept", {""});
    EXPECT_EQ(client->PendingCount(OnlineOp::kAcceptRequest), 0u);
    BarCall("CBMenu_TeamInvites_InvitationAccept", {"r1"});
    EXPECT_EQ(client->PendingParams(OnlineOp::kAcceptRequest)["request_id"].asString(), "r1");
    // The refusal reaches the pop-up with the invitation's id, so it can tell which entry failed.
    Answer(OnlineOp::kAcceptRequest, {}, 404);
    rig->Frames(2);
    EXPECT_EQ(BarCalls(), "menu_mp_team_invites.FCB_onTeamInvitationAccept(false,r1);");

    // An owner who leaves hands the team to its other member first.
    CreateTeam();
    // Drops the calls made while the team was created, since the comparison below is exact.
    BarCalls();
    BarCall("CBMenu_TeamInvites_ClanLeave");
    // The hand-over is a group update of its own, naming "anonymous:b" as the owner.
    EXPECT_EQ(client->PendingParams(OnlineOp::kUpdateGroup)["fields"]["owner"].asString(), "anonymous:b");
    // Added only so that its disappearance after the leave can be seen.
    social.addPendingFriendId("anonymous:c");
    // The order matters: the player is removed only after the hand-over has been answered, and
    // Answer fails if no request of its kind is waiting.
    Answer(OnlineOp::kUpdateGroup, {ParseJson(Group("g1", "anonymous:b", {"anonymous:b", "anonymous:u1"}))});
    Answer(OnlineOp::kRemoveGroupMember, {});
    rig->Frames(3);
    // The hand-over is told as an edit, the leave as a leave, which forgets the invitations sent.
    EXPECT_EQ(BarCalls(), "menu_mp_team_create.FCB_onTeamCreate(true);menu_mp_team_invites.FCB_onTeamLeave(true);");
    EXPECT_FALSE(social.hasPendingFriendId("anonymous:c"));
    EXPECT_FALSE(Clans().hasMyClan());
}

}  // namespace

// The multiplayer hub over a probe movie whose named clips report what the hub tells them.

#include "Game/Menus/MenuRig.h"
#include "Menus/Multiplayer/MenuMultiplayer.h"
#include "Online/CClanManager.h"
#include "Online/COnlineManager.h"
#include "Online/CSocialManager.h"

#include "host/Reachability.h"

#include <boost/make_shared.hpp>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>

namespace
{

using Action = BaseMenuDeleayedActions::DelayedAction;

/// The main menu's movies, with the hub in its slot, over a social manager made before them.
class MultiplayerHub : public ::testing::Test
{
protected:
    // GetLoaded can only find the hub once Go has loaded the main menu's movies. A constructor
    // cannot end a test with ASSERT_, so hub may be left null and each test checks it before use.
    MultiplayerHub()
    {
        rig.Go(eMenus::MainMenu101);
        hub = MenuMultiplayer::GetLoaded();
        // As when one of its screens is shown: only an active movie is updated.
        rig.menus.SetMovieActive(kMovieMultiPlayer, true);
    }

    void Frames(int count = 1) { rig.Frames(count); }
    /// What the probe was told since the last call.
    std::string Calls() { return rig.CallsOf(kMovieMultiPlayer); }

    // Declared before the rig, so it is destroyed after it: the hub listens to this manager while
    // loaded and must not outlive it.
    CSocialManager social;
    menus_test::MenuRig rig;
    // Not owned. It is not updated when the movies are unloaded.
    MenuMultiplayer* hub = nullptr;
};

// All the actions are queued before the first frame, then one frame is run for each case. If a
// frame delivered two actions, one case would see both sets of calls and a later one would see
// none.
TEST_F(MultiplayerHub, ForwardsEachNotificationToItsClipsInOrderOneAFrame)
{
    ASSERT_NE(hub, nullptr);
    // Drops what the probe was told during loading, so that the first comparison starts from
    // empty.
    Calls();
    struct Case
    {
        // The members are the kind, the success flag, a number and a text. The clips get the flag
        // and whichever of the others the kind uses: the kick passes "cred-7" and the fastest lap
        // passes 7. In the other rows -1 and "" stand for none.
        Action action;
        const char* calls;
    };
    const Case cases[] = {
        {{MenuMultiplayer::kClanLeave, true, -1, ""},
         "menu_mp_team_invites.FCB_onTeamLeave(true);menu_mp_team_view.FCB_onTeamLeave(true);"
         "menu_mp_leaderboard.FCB_onTeamLeave(true);"},
        {{MenuMultiplayer::kClanDelete, false, -1, ""},
         "menu_mp_team_view.FCB_onTeamDeleted(false);menu_mp_team_invites.FCB_onTeamDeleted(false);"
         "menu_mp_leaderboard.FCB_onTeamDeleted(false);"},
        {{MenuMultiplayer::kClanKick, true, -1, "cred-7"},
         "menu_mp_team_view.FCB_onKickedMember(true,cred-7);menu_player_profile.FCB_onKickedMember(true,cred-7);"},
        {{MenuMultiplayer::kClanInvitations, true, -1, ""},
         "menu_mp_team_invites.FCB_onTeamInvitationsRefreshed(true);"
         "menu_mp_team_view.FCB_onTeamInvitationsRefreshed(true);menu_mp_team.FCB_onTeamInvitationsRefreshed(true);"},
        {{MenuMultiplayer::kClanMemberProfiles, true, -1, ""}, "menu_mp_team_view.FCB_onTeamInfoUpdated(true);"},
        {{MenuMultiplayer::kClanWallRefresh, true, -1, ""}, "menu_mp_team_view.FCB_onWallRefreshed(true);"},
        {{MenuMultiplayer::kBoardMonthlyAround, true, -1, ""}, "menu_mp_leaderboard.FCB_onLBMonthlyInfoUpdated(true);"},
        {{0x30006, true, -1, ""},
         "menu_mp_leaderboard.FCB_onLBTeamsInfoUpdated(true);menu_mp_team_view.FCB_onLBTeamsInfoUpdated(true);"},
        {{MenuMultiplayer::kBoardFastestLapAround, true, 7, ""},
         "menu_mp_leaderboard.FCB_onLBFastestLapInfoUpdated(true,7);"},
        {{MenuMultiplayer::kFriendsProcessed, true, -1, ""}, "menu_mp_leaderboard.FCB_onLBFriendsInfoUpdated(true);"},
        // The read of a member list, the profile fetch and unknown kinds are not the hub's.
        {{0x20002, true, -1, ""}, ""},
        {{0x40000, true, -1, ""}, ""},
        {{0x12345, true, -1, ""}, ""},
    };
    for (const Case& c : cases)
        hub->AddAction(c.action);
    for (const Case& c : cases)
    {
        Frames();
        // Printed in hex to match the raw kinds in the table, such as 0x30006.
        EXPECT_EQ(Calls(), c.calls) << std::hex << c.action.m_id;
    }
}

TEST_F(MultiplayerHub, AJoinResetsTheRemovalNoticeOnlyWhenItSucceeds)
{
    ASSERT_NE(hub, nullptr);
    Calls();
    // The flag is static and belongs to no single hub, so the test sets its own starting value.
    MenuMultiplayer::SetRemovedFromTeamShown(true);
    // The failed join goes first: after a successful one the flag would already be down, and the
    // failure could not be seen to leave it alone.
    hub->AddAction({MenuMultiplayer::kClanJoin, false, -1, ""});
    Frames();
    EXPECT_EQ(Calls(), "menu_mp_team_view.FCB_onTeamJoin(false);");
    EXPECT_TRUE(MenuMultiplayer::IsRemovedFromTeamShown());

    hub->AddAction({MenuMultiplayer::kClanJoin, true, -1, ""});
    Frames();
    EXPECT_EQ(Calls(), "menu_mp_team_view.FCB_onTeamJoin(true);");
    EXPECT_FALSE(MenuMultiplayer::IsRemovedFromTeamShown());
}

// The listener is a static function that finds its hub through userData. Result 0 becomes true and
// 17 becomes false, and the target travels as the action's text.
TEST_F(MultiplayerHub, TheClanListenerQueuesTheRequestsTextAndResult)
{
    ASSERT_NE(hub, nullptr);
    Calls();
    auto data = boost::make_shared<SClanCallbackData>();
    data->userData = hub;
    data->target = "friend-3";
    MenuMultiplayer::OnTeamNotification(MenuMultiplayer::kClanInvite, 0, nullptr, data);
    MenuMultiplayer::OnTeamNotification(MenuMultiplayer::kClanInvite, 17, nullptr, data);
    MenuMultiplayer::OnTeamNotification(MenuMultiplayer::kClanInvite, 0, nullptr, nullptr);  // no menu: ignored
    // Two actions are expected. The third frame would deliver one queued by the call without data,
    // if there were any.
    Frames(3);
    EXPECT_EQ(Calls(),
              "menu_mp_leaderboard.FCB_onInvite(true,friend-3);menu_mp_leaderboard.FCB_onInvite(false,friend-3);");
    EXPECT_EQ(hub->GetPendingActionCount(), 0u);
}

// No frame is run here: the text goes straight to the movie and does not wait in the action queue.
// The last argument arrives inverted, so false while typing becomes post(...,true), and true at
// the end becomes post(...,false).
TEST_F(MultiplayerHub, HandsTheWallPostTextToTheMovieWhileItIsTyped)
{
    ASSERT_NE(hub, nullptr);
    Calls();
    hub->OnKeyboardText(MenuMultiplayer::kWallPostField, "Hello team", false);
    hub->OnKeyboardText(MenuMultiplayer::kWallPostField, "Hello team!", true);
    // Field 2 is not the wall post's field, so its text must not reach post.
    hub->OnKeyboardText(2, "a name", true);
    EXPECT_EQ(Calls(), "post(Hello team,true);post(Hello team!,false);");
}

// Only a successful invitation is remembered. "friend-1" is invited twice, yet one successful
// deletion is enough to forget it.
TEST_F(MultiplayerHub, KeepsTheInvitedPlayersUntilTheTeamIsLeftOrDeleted)
{
    ASSERT_NE(hub, nullptr);
    hub->AddAction({MenuMultiplayer::kClanInvite, true, -1, "friend-1"});
    hub->AddAction({MenuMultiplayer::kClanInvite, false, -1, "friend-2"});
    hub->AddAction({MenuMultiplayer::kClanInvite, true, -1, "friend-1"});
    Frames(3);
    EXPECT_TRUE(social.hasPendingFriendId("friend-1"));
    EXPECT_FALSE(social.hasPendingFriendId("friend-2"));

    // A leave that fails keeps the list, since the player is still in the team.
    hub->AddAction({MenuMultiplayer::kClanLeave, false, -1, ""});
    Frames();
    EXPECT_TRUE(social.hasPendingFriendId("friend-1"));
    hub->AddAction({MenuMultiplayer::kClanDelete, true, -1, ""});
    Frames();
    EXPECT_FALSE(social.hasPendingFriendId("friend-1"));
}

TEST_F(MultiplayerHub, HearsTheSocialManagerOnlyWhileItIsLoaded)
{
    ASSERT_NE(hub, nullptr);
    EXPECT_TRUE(social.hasFriendsListener());
    // After this only GetLoaded is asked, because the fixture's pointer still holds the old
    // address.
    rig.menus.UnloadMovies(nullptr);
    EXPECT_EQ(MenuMultiplayer::GetLoaded(), nullptr);
    EXPECT_FALSE(social.hasFriendsListener());
}

TEST_F(MultiplayerHub, AnswersWhetherTheNetworkIsReachable)
{
    ASSERT_NE(hub, nullptr);
    for (const auto& [reachability, reachable] :
         {std::pair{host::Reachability::NotReachable, false}, std::pair{host::Reachability::WiFi, true},
          std::pair{host::Reachability::Carrier, true}})
    {
        host::SetReachability(reachability);
        // Needed after each change, or the manager could go on answering with the state it found
        // before.
        COnlineManager::forgetReachability();
        // The probe's "call" function takes the callback's name first, so the callback is reached
        // from script as the movie would reach it.
        const swfplayer::ASValue answer = hub->getRootHandle().invokeMethod("call", {"CBAsyncMenu_CheckReachability"});
        EXPECT_TRUE(answer.isBool());
        EXPECT_EQ(answer.toBool(), reachable) << static_cast<int>(reachability);
    }
    // The override is shared by the whole process. The loop uses EXPECT_, which carries on after a
    // failure, so this clean-up is still reached and later tests see the normal state.
    host::SetReachability(std::nullopt);
    COnlineManager::forgetReachability();
}

// The script must get undefined, which is not the same as false or 0.
TEST_F(MultiplayerHub, QuickPlayAndRoomDataAnswerNothing)
{
    ASSERT_NE(hub, nullptr);
    EXPECT_TRUE(hub->getRootHandle().invokeMethod("call", {"CBQuickPlay"}).isUndefined());
    EXPECT_TRUE(hub->getRootHandle().invokeMethod("call", {"CBGetRoomData"}).isUndefined());
}

}  // namespace

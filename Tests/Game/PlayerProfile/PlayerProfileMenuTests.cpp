// The player-profile menu over a probe movie whose clip reports what the menu tells it, with the bundled game data.

#include "App/Game.h"
#include "Game/Menus/MenuRig.h"
#include "Game/Support/GameDataOwners.h"
#include "Game/Support/MemoryFileSystem.h"
#include "Menus/PlayerProfile/MenuPlayerProfile.h"
#include "Online/CClan.h"
#include "Online/CClanManager.h"
#include "Online/COnlineManager.h"
#include "host/Directories.h"

#include <boost/make_shared.hpp>
#include <json/reader.h>

#include <gtest/gtest.h>

#include <string>

namespace
{

using Action = BaseMenuDeleayedActions::DelayedAction;

// The result of the parse is not looked at, so the text has to be valid JSON; a typo would surface
// later as a member that is absent.
Json::Value Parse(const char* text)
{
    Json::Value value;
    Json::Reader().parse(text, value);
    return value;
}

/// A member of an object that the movie was handed.
swfplayer::ASValue Member(const swfplayer::ASValue& object, const char* name)
{
    // A value that is no object gives a default value here, so a callback that returned nothing
    // fails the comparison in the test instead of dereferencing null.
    swfplayer::ASObject* members = object.toObject();
    return members ? members->readMember(swfplayer::String(name)) : swfplayer::ASValue();
}

/// The main menu's movies and the profile probe, over the bundled game data and a new player.
class PlayerProfileMenu : public ::testing::Test
{
protected:
    // The order matters. The home directory is set before the game is created, the career data is
    // loaded before the profile is synced with it, and the menus come last because they read both.
    // The closing Calls() throws away what the menu told the movie while loading, so a test starts
    // with an empty record.
    PlayerProfileMenu()
    {
        host::SetHomeDirectory(home.Path());
        Game::Create();
        careerFiles.AddFixtures("career");
        EXPECT_TRUE(owners.data.Create(careerFiles));
        owners.cars.Finalize();
        ProfileSaveManager::GetInstance().SelectSlot(ProfileSaveManager::kDeviceSlot);
        GetCurrentProfile().SyncWithGameData();
        // The view state is static and outlives any menu, so it is cleared before the menu loads
        // and again in the destructor; otherwise one test's mode and credential would leak into
        // the next.
        MenuPlayerProfile::View() = {};
        rig.emplace();
        rig->Go(eMenus::MainMenu101);
        menu = MenuPlayerProfile::GetLoaded();
        Calls();
    }

    // The menus go first, while the managers and the game they use still exist. The owners and the
    // temporary directory are members, so they are destroyed after this body has run.
    ~PlayerProfileMenu() override
    {
        rig.reset();
        CClanManager::DestroyInstance();
        COnlineManager::DestroyInstance();
        MenuPlayerProfile::View() = {};
        Game::Destroy();
    }

    // Runs one of the menu's callbacks the way the movie would: the probe's "call" function gets
    // the callback's name and at most one argument, and the callback's answer comes back.
    swfplayer::ASValue Call(const char* name, swfplayer::ASValue first = {})
    {
        return rig->menus.CallMovie(kMoviePlayerProfile, "", "call", {name, first});
    }
    // Returns the calls made to the movie since the last time it was asked, as text such as
    // "OnDataReady(true);", and starts the record afresh. Calling it and dropping the result
    // clears the record.
    std::string Calls() { return rig->CallsOf(kMoviePlayerProfile); }
    void Frames(int count = 1) { rig->Frames(count); }

    /// Another player's profile, as the screen is opened for it.
    void ShowOtherPlayer(const char* credential)
    {
        // This sets the view state alone. No read starts until the movie calls one of the menu's
        // callbacks.
        MenuPlayerProfile::View().mode = PlayerProfileView::OtherPlayerProfile;
        MenuPlayerProfile::View().credential = credential;
    }

    // Declared first, so it is destroyed last and the directory outlasts the members that may
    // still use it.
    test::TempDir home;
    GameDataOwners owners;
    test::MemoryFileSystem careerFiles;
    // Optional because the menus can be built only after the constructor has prepared the game
    // data, and because a test may unload them early.
    std::optional<menus_test::MenuRig> rig;
    // Not owned. It dangles once rig is reset.
    MenuPlayerProfile* menu = nullptr;
};

// CBMenuPlayerProfileSetCallbacks answers whether the profile can be shown now. For the player's
// own profile that is true at once, with no request.
TEST_F(PlayerProfileMenu, TheOwnProfileIsReadyAtOnceAndNothingIsRead)
{
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(rig->menus.IsMovieActive(kMoviePlayerProfile));
    EXPECT_TRUE(Call("CBMenuPlayerProfileSetCallbacks").toBool());
    EXPECT_FALSE(MenuPlayerProfile::View().requestSent);

    // A mode of neither kind reads nothing either, and shows whatever was read last.
    MenuPlayerProfile::View() = {.mode = 2, .credential = "cred-2"};
    // The credential alone does not start a read; the mode has to be that of another player.
    EXPECT_FALSE(Call("CBMenuPlayerProfileSetCallbacks").toBool());
    EXPECT_FALSE(MenuPlayerProfile::View().requestSent);
}

// Follows one read from start to end: the movie asks, the answer reaches the social manager, the
// menu queues it, and a frame passes it on to the movie.
TEST_F(PlayerProfileMenu, AnotherPlayersProfileIsAskedForOnceAndShownWhenItArrives)
{
    ASSERT_NE(menu, nullptr);
    ShowOtherPlayer("cred-9");
    // The first call starts the read and answers false. The second finds requestSent set and must
    // not start another.
    EXPECT_FALSE(Call("CBMenuPlayerProfileSetCallbacks").toBool());
    EXPECT_FALSE(Call("CBMenuPlayerProfileSetCallbacks").toBool()) << "the read runs";
    EXPECT_TRUE(MenuPlayerProfile::View().requestSent);

    // The answer is delivered by hand, standing for the server. It has to be in place before the
    // frame that tells the movie.
    owners.social.onRequestedProfileReceived({Parse(R"({"_display_name": "Rival", "level": 7})")});
    EXPECT_EQ(Calls(), "") << "the movie hears of it in the menu's update";
    Frames();
    EXPECT_EQ(Calls(), "OnDataReady(true);");
    EXPECT_TRUE(Call("CBMenuPlayerProfileSetCallbacks").toBool());
    const swfplayer::ASValue data = Call("CBMenuPlayerProfileGetProfileData");
    EXPECT_EQ(std::string(Member(data, "playerName").toString().c_str()), "Rival");
    EXPECT_EQ(Member(data, "level").toInt(), 7);

    // Clearing also forgets the credential. The mode still says another player, so the next call
    // answers false without sending a request.
    Call("CBMenuPlayerProfileClearCallbacks");
    EXPECT_EQ(MenuPlayerProfile::View().credential, "");
    EXPECT_FALSE(Call("CBMenuPlayerProfileSetCallbacks").toBool()) << "no credential, nothing to read";
    EXPECT_FALSE(MenuPlayerProfile::View().requestSent);
}

// A failed read still counts as ready, so that the movie stops waiting; it then gets default
// values in place of a profile.
TEST_F(PlayerProfileMenu, AReadThatFailsShowsTheEmptyProfile)
{
    ASSERT_NE(menu, nullptr);
    ShowOtherPlayer("cred-4");
    // Leaves an older profile in the social manager first. Without it, the empty name and the
    // rating of 1300 below would not prove that a failure discards what was read before.
    owners.social.onRequestedProfileReceived({Parse(R"({"_display_name": "Old", "_rating": 1500})")});
    Frames();
    Calls();
    // Starts the read that is about to fail. The calls caused by the older profile were cleared
    // just above, so the next record holds this read's outcome alone.
    EXPECT_FALSE(Call("CBMenuPlayerProfileSetCallbacks").toBool());
    // The manager reads again three times before it gives up.
    for (int failure = 0; failure < 4; ++failure)
        owners.social.onRequestedProfileFailed();
    Frames();
    // The argument tells success from failure. It arrives once, for the final failure, and not for
    // the attempts before it.
    EXPECT_EQ(Calls(), "OnDataReady(false);");
    EXPECT_TRUE(Call("CBMenuPlayerProfileSetCallbacks").toBool());

    // The ids fall back to -1 and the level to 1, so code that reads these members must not take 0
    // as the sign of a missing value.
    const swfplayer::ASValue data = Call("CBMenuPlayerProfileGetProfileData");
    EXPECT_EQ(std::string(Member(data, "playerName").toString().c_str()), "");
    EXPECT_EQ(Member(data, "level").toInt(), 1);
    EXPECT_EQ(Member(data, "pvpRating").toInt(), 1300);
    EXPECT_EQ(Member(data, "mostRacedCarId").toInt(), -1);
    EXPECT_EQ(Member(data, "mostRacedRaceMode").toInt(), -1);
    EXPECT_EQ(std::string(Member(data, "timeSpendInRace").toString().c_str()), "00:00.00");
    EXPECT_EQ(Member(data, "totalGoldMedalsSP").toInt(), 0);
}

// The members are built straight from the profile that was received, so the data can be fetched
// without waiting for a frame or a call to CBMenuPlayerProfileSetCallbacks.
TEST_F(PlayerProfileMenu, AnotherPlayersStatisticsComeFromTheirOnlineProfile)
{
    ASSERT_NE(menu, nullptr);
    ShowOtherPlayer("cred-5");
    // The time is in milliseconds: 3723456 is 1 h 2 min 3.456 s, shown as "02:03.45" with the last
    // digit cut off. The multiplayer medals are maps whose values are added up, so gold is 2 + 1 =
    // 3 and the empty bronze map gives 0.
    owners.social.onRequestedProfileReceived({Parse(R"({
        "_display_name": "Lena", "level": 4, "xp": 0, "_favorite_car_id": 1001, "_favorite_track_id": 3,
        "_sp_time_raced": 3723456, "_races_completed_total": 31, "_completed_events_count": 9, "_stars": 22,
        "_sp_distance_raced": 12999, "_sp_coins_earned": 5400, "_sp_cash_earned": 12, "_sp_top_speed": 244,
        "_sp_average_speed": 131, "_sp_gold_medals": 5, "_sp_silver_medals": 4, "_sp_bronze_medals": 3,
        "_gold_medals": {"1": 2, "3": 1}, "_silver_medals": {"2": 4}, "_bronze_medals": {},
        "_owned_cars_count": 6, "_rating": 1412})")});
    const swfplayer::ASValue data = Call("CBMenuPlayerProfileGetProfileData");

    EXPECT_EQ(std::string(Member(data, "playerName").toString().c_str()), "Lena");
    EXPECT_EQ(std::string(Member(data, "timeSpendInRace").toString().c_str()), "02:03.45") << "the hour is dropped";
    EXPECT_EQ(std::string(Member(data, "uriAvatar").toString().c_str()), "");
    // Pairs each member with its expected number. The distance of 12999 becomes 12, since the
    // thousands are cut and not rounded. The race mode has no key in the profile above and so
    // stays at -1.
    const struct
    {
        const char* member;
        int value;
    } numbers[] = {
        {"level", 4},
        {"displayXPPercentage", owners.data.GetLevelProgressPercent(0)},
        {"mostRacedCarId", 1001},
        {"mostRacedTrackId", 3},
        {"mostRacedRaceMode", -1},
        {"numCompletedRaces", 31},
        {"numCompletedEvents", 9},
        {"playerStarsSP", 22},
        {"distanceTraveled", 12},
        {"totalCoinsEarned", 5400},
        {"totalCashEarned", 12},
        {"topSpeed", 244},
        {"avergeSpeed", 131},
        {"totalGoldMedalsSP", 5},
        {"totalSilverMedalsSP", 4},
        {"totalBronzeMedalsSP", 3},
        {"totalGoldMedalsMP", 3},
        {"totalSilverMedalsMP", 4},
        {"totalBronzeMedalsMP", 0},
        {"numCarsOwned", 6},
        {"pvpRating", 1412},
        {"totalCarsInGame", owners.cars.GetCarCount()},
        {"totalEventsInGame", owners.data.GetTotalEventCount()},
    };
    for (const auto& [member, value] : numbers)
        EXPECT_EQ(Member(data, member).toInt(), value) << member;
}

// The player's own figures come from the local profile and are formatted by other rules than
// another player's: here the time shows hours and leaves out fractions of a second.
TEST_F(PlayerProfileMenu, TheOwnStatisticsComeFromTheProfileWithoutSinglePlayerMedals)
{
    ASSERT_NE(menu, nullptr);
    PlayerProfile& profile = GetCurrentProfile();
    // The fractions are chosen to tell cutting from rounding: 201.9 has to show as 201 and 99.99
    // as 99, while 12345.6 shows as 12.
    profile.stats.Distance = 12345.6f;
    profile.stats.TopSpeed = 201.9f;
    profile.stats.AvgSpeed = 99.99f;
    profile.stats.TotalRacesCompleted = 17;
    profile.career.Lvl = 3;

    // Less than a second shows nothing, and the hours appear from exactly 3600000 ms on. 1234567
    // ms is 20 min 34.567 s, shown as "20:34".
    const struct
    {
        uint32_t ms;
        const char* shown;
    } times[] = {{999, ""}, {3599000, "59:59"}, {3600000, "01:00:00"}, {36000000, "10:00:00"}, {1234567, "20:34"}};
    for (const auto& [ms, shown] : times)
    {
        // The data is built anew at each request, so a change to the profile shows without
        // reloading the menu.
        profile.stats.Time = ms;
        const swfplayer::ASValue data = Call("CBMenuPlayerProfileGetProfileData");
        EXPECT_EQ(std::string(Member(data, "timeSpendInRace").toString().c_str()), shown) << ms;
    }

    const swfplayer::ASValue data = Call("CBMenuPlayerProfileGetProfileData");
    EXPECT_EQ(Member(data, "distanceTraveled").toInt(), 12);
    EXPECT_EQ(Member(data, "topSpeed").toInt(), 201);
    EXPECT_EQ(Member(data, "avergeSpeed").toInt(), 99);
    EXPECT_EQ(Member(data, "numCompletedRaces").toInt(), 17);
    EXPECT_EQ(Member(data, "level").toInt(), 3);
    EXPECT_EQ(Member(data, "mostRacedRaceMode").toInt(), 1) << "no race type raced yet";
    EXPECT_EQ(Member(data, "pvpRating").toInt(), 1300) << "the online profile has not been read";
    EXPECT_EQ(Member(data, "totalGoldMedalsMP").toInt(), 0);
    EXPECT_EQ(Member(data, "totalEventsInGame").toInt(), owners.data.GetTotalEventCount());
    EXPECT_GT(Member(data, "totalEventsInGame").toInt(), 0);
    // These members are left out altogether, which the movie can tell from a count of 0.
    for (const char* absent : {"totalGoldMedalsSP", "totalSilverMedalsSP", "totalBronzeMedalsSP"})
        EXPECT_TRUE(Member(data, absent).isUndefined()) << absent;
}

// The two cases differ in the name: the player's own answer carries an empty clan_name, another
// player's answer has no such member.
TEST_F(PlayerProfileMenu, APlayerWithoutATeamSeesNoTeamAndNoButtons)
{
    ASSERT_NE(menu, nullptr);
    const swfplayer::ASValue own = Call("CBMenu_PlayerProfile_ClanGetInfo");
    for (const char* flag : {"clan_is_valid", "mc_is_clan_owner", "mc_is_member", "player_profile_is_member",
                             "player_profile_has_invite_running"})
        EXPECT_FALSE(Member(own, flag).toBool()) << flag;
    EXPECT_TRUE(Member(own, "player_profile_is_mine").toBool());
    EXPECT_EQ(std::string(Member(own, "clan_name").toString().c_str()), "");
    EXPECT_EQ(std::string(Member(own, "avatar_path").toString().c_str()), "") << "no logo file in the fixtures";

    // Another player without a team: no name at all.
    ShowOtherPlayer("cred-6");
    // Received without a preceding request; the team info reads the stored profile directly, so no
    // frame is needed.
    owners.social.onRequestedProfileReceived({Parse(R"({"_display_name": "Solo"})")});
    const swfplayer::ASValue other = Call("CBMenu_PlayerProfile_ClanGetInfo");
    EXPECT_FALSE(Member(other, "player_profile_is_mine").toBool());
    EXPECT_TRUE(Member(other, "clan_name").isUndefined());
    EXPECT_EQ(std::string(Member(other, "avatar_path").toString().c_str()), "");
}

// The profile names its team by id alone. The record has to be in the clan manager beforehand,
// because the name shown is looked up there.
TEST_F(PlayerProfileMenu, AnotherPlayersTeamIsShownFromItsRecord)
{
    ASSERT_NE(menu, nullptr);
    auto team = boost::make_shared<CClan>();
    // The markup in the name checks that it is handed on unchanged.
    team->readFromJson(Parse(R"({"id": "team-3", "name": "<b>Night</b> Owls", "owner": {"credential": "cred-7"}})"));
    CClanManager::GetInstance().storeClan(team);
    ShowOtherPlayer("cred-7");
    owners.social.onRequestedProfileReceived({Parse(R"({"_clan_info": {"_clan_id": "team-3"}})")});

    const swfplayer::ASValue info = Call("CBMenu_PlayerProfile_ClanGetInfo");
    EXPECT_EQ(std::string(Member(info, "clan_name").toString().c_str()), "<b>Night</b> Owls");
    EXPECT_FALSE(Member(info, "clan_is_valid").toBool()) << "the local player has no team";
}

// A team answer passes through the static handler into the menu's queue and reaches the movie in
// the next frame. A result of 0 means success, and any trace of the invite depends on it.
TEST_F(PlayerProfileMenu, AnInviteThatSucceedsIsRememberedAsRunning)
{
    ASSERT_NE(menu, nullptr);
    ShowOtherPlayer("cred-8");
    auto data = boost::make_shared<SClanCallbackData>();
    // Names the menu that made the request, which the handler compares with the loaded one before
    // it queues an answer.
    data->userData = menu;
    data->target = "cred-8";
    MenuPlayerProfile::OnTeamNotification(MenuPlayerProfile::kClanInvite, 17, nullptr, data);
    Frames();
    EXPECT_EQ(Calls(), "FCB_onInvite(false);");
    EXPECT_FALSE(Member(Call("CBMenu_PlayerProfile_ClanGetInfo"), "player_profile_has_invite_running").toBool())
        << "a failed invite is not remembered";

    // The same callback data serves again, so the result code is the one thing that differs from
    // the failed invite.
    MenuPlayerProfile::OnTeamNotification(MenuPlayerProfile::kClanInvite, 0, nullptr, data);
    Frames();
    EXPECT_EQ(Calls(), "FCB_onInvite(true);");
    // The target's id is stored with the social manager, and the flag below is true because the
    // view shows that same credential.
    EXPECT_TRUE(owners.social.hasPendingFriendId("cred-8"));
    EXPECT_TRUE(Member(Call("CBMenu_PlayerProfile_ClanGetInfo"), "player_profile_has_invite_running").toBool());
}

// One action is taken from the queue in a frame, in the order of arrival. The unknown one makes no
// call but still uses up its frame, hence the empty string in third place.
TEST_F(PlayerProfileMenu, AnswersReachTheMovieOneAFrameInOrderAndOnlyForTheLoadedMenu)
{
    ASSERT_NE(menu, nullptr);
    menu->AddAction({MenuPlayerProfile::kClanKick, true, -1, "cred-1"});
    menu->AddAction({MenuPlayerProfile::kClanInfo, false, -1, ""});
    menu->AddAction({0x10008, true, -1, ""});  // a join is not this screen's
    menu->AddAction({MenuPlayerProfile::kProfileRead, true, -1, ""});
    for (const char* expected : {"FCB_onKick(true);", "FCB_onTeamInfoUpdated(false);", "", "OnDataReady(true);"})
    {
        Frames();
        EXPECT_EQ(Calls(), expected);
    }
    // A successful read sets the ready flag when its action is handled, not when it is queued.
    EXPECT_TRUE(MenuPlayerProfile::View().dataReady);

    // A request made by a menu that has been unloaded since answers no one.
    auto stale = boost::make_shared<SClanCallbackData>();
    // The address of a local variable serves as a menu pointer that cannot equal the loaded menu.
    // It is compared, not followed.
    int unloaded = 0;
    stale->userData = &unloaded;
    MenuPlayerProfile::OnTeamNotification(MenuPlayerProfile::kClanKick, 0, nullptr, stale);
    MenuPlayerProfile::OnProfileEvent(MenuPlayerProfile::kProfileRead, true, nullptr);
    // Both answers must be dropped before they reach the queue: one names another menu, the other
    // names none.
    EXPECT_EQ(menu->GetPendingActionCount(), 0u);
}

// The request flag lives in the static view state, so it survives the menu that set it. If the end
// of the read did not clear it without a menu, the next screen would wait for an answer that had
// already come.
TEST_F(PlayerProfileMenu, AnUnloadDuringAReadLetsTheNextScreenAskAgain)
{
    ASSERT_NE(menu, nullptr);
    ShowOtherPlayer("cred-3");
    EXPECT_FALSE(Call("CBMenuPlayerProfileSetCallbacks").toBool());
    // Unloads the menu while requestSent is still set. From here on the test may touch the view
    // state but not the menu pointer.
    rig.reset();
    // The read ends with no menu to hear it.
    owners.social.onRequestedProfileReceived({Parse(R"({"_display_name": "Late"})")});
    EXPECT_FALSE(MenuPlayerProfile::View().requestSent);
    // The credential is kept, so the next screen knows whose profile to ask for.
    EXPECT_EQ(MenuPlayerProfile::View().credential, "cred-3");
}

}  // namespace

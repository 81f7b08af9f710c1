// The currency bar's side of the social features: the log-in's steps in the "sns_logging" pop-up, the friends to
// hire with their cooldowns, and the friends to tick and invite.

#include "Game/Menus/MenuRig.h"
#include "Game/Menus/ScriptValue.h"
#include "Game/Online/OnlineTest.h"
#include "Menus/Freemium/MenuFreemium.h"
#include "Menus/Race/MenuTutorial.h"
#include "Online/CSocialManager.h"
#include "Profile/Crew/TimersManager.h"
#include "Profile/Economy/PriceManager.h"
#include "sociallib/SNSResults.h"

#include <gtest/gtest.h>

#include <optional>

namespace
{

using menus_test::Value;

// Builds the movie for the registrar, so that GetMovie(kMovieFreemiumBar) in the fixture finds a
// MenuFreemium.
std::unique_ptr<MenuMovie> CreateBar()
{
    return std::make_unique<MenuFreemium>(GetMenuMovieDesc(kMovieFreemiumBar));
}

// Each test starts on the main menu with the currency bar loaded and no calls left in its record.
// Tests drive that one bar from two sides: BarCall plays the script calling the game, Shown plays
// a manager raising an event.
class SocialPopUps : public OnlineTest
{
protected:
    SocialPopUps()
    {
        rig.emplace();
        // The registrar is a local, so the bar has to be activated within this constructor, while
        // the registrar is still alive.
        const MenuFactoryRegistrar bar{kMovieFreemiumBar, &CreateBar};
        rig->Go(eMenus::MainMenu101);
        rig->menus.SetMovieActive(kMovieFreemiumBar, true);
        rig->Frames(2);
        // Throws away the calls made while the bar loaded; they would otherwise stand in front of
        // the first string a test compares.
        BarCalls();
    }

    // Ends the menus while the OnlineTest base is still whole, as a base is destroyed only after
    // the body of the derived destructor.
    ~SocialPopUps() override { rig.reset(); }

    /// A callback called from the currency bar's script.
    Value BarCall(const char* name, std::initializer_list<swfplayer::ASValue> arguments = {})
    {
        // The movie is looked up afresh for each call, and a missing bar gives an empty Value
        // instead of a null dereference. The script's "call" function takes the callback's name as
        // its first argument and the callback's own after it, so BarCall("CBIsFriendMarked", {2})
        // becomes call("CBIsFriendMarked", 2).
        MenuMovie* bar = rig->menus.GetMovie(kMovieFreemiumBar);
        if (!bar)
            return Value({});
        std::vector<swfplayer::ASValue> values{swfplayer::ASValue(name)};
        values.insert(values.end(), arguments.begin(), arguments.end());
        return Value(bar->getRootHandle().invokeMethod("call", values));
    }

    // Makes a script object to pass as a callback's argument, on the bar's player, or on a null
    // one when the bar is not loaded. Callers wrap the raw pointer in an ASValue at once, as
    // nothing here holds on to it.
    swfplayer::ASObject* Object(std::initializer_list<std::pair<const char*, swfplayer::ASValue>> members)
    {
        MenuMovie* loaded = rig->menus.GetMovie(kMovieFreemiumBar);
        auto* object = new swfplayer::ASObject(loaded ? loaded->getPlayer() : nullptr);
        for (const auto& [name, value] : members)
            object->setMemberByName(swfplayer::String(name), value);
        return object;
    }

    /// An event of the managers, as the bar's listener takes it, and the frame that shows it.
    std::string Shown(int32_t event, int32_t value = 1)
    {
        // The value tells how the event went: 0x90000 with 1 reports the friends' data as loaded,
        // with 0 as failed. The result holds what has gathered since the last reading, so it is
        // this event's alone only if earlier calls were read off first.
        MenuFreemium::OnManagerEvent(event, value, rig->menus.GetMovie(kMovieFreemiumBar));
        rig->Frames(2);
        return BarCalls();
    }

    // Reading also empties the record, which is why the tests can compare whole strings. Each call
    // in the string ends in a semicolon, and an empty string means that the bar called nothing.
    std::string BarCalls() { return rig->CallsOf(kMovieFreemiumBar); }

    CSocialManager& Social() { return CSocialManager::GetInstance(); }

    std::optional<menus_test::MenuRig> rig;
};

TEST_F(SocialPopUps, TheLogInsStepsShowInOnePopUp)
{
    // The rows run in order against one bar, and each string is the full list of calls for its
    // event. 0x12000A and 0x120004 only update the pop-up that 0x120000 created, while 0x120005
    // creates it again; 0x90001 has to leave the bar quiet.
    const struct
    {
        int32_t event;
        const char* shown;
    } steps[] = {
        {0x120000, "create sns_logging 1;update sns_logging state 2 loading '';"},
        {0x12000A, "update sns_logging loading 'Logging in';"},
        {0x120004, "update sns_logging state 1 normal 'Go on with this account?' left CBLoginSNSConfirmed right "
                   "CBLoginSNSCanceled back CBLoginSNSCanceled;"},
        {0x120005, "create sns_logging 1;update sns_logging state 1 normal 'Link another account?' left "
                   "CBLoginSNSConfirmed right CBLoginSNSCanceled back CBLoginSNSCanceled;"},
        {0x120006, "create sns_logging 1;update sns_logging state 1 normal 'Online save: 0 stars <img "
                   "src='gp_ico_stars.NOMIPMAP.tga' width='32' height='32' />, 0 cash, 0 coins' left CBUseOnlineSave "
                   "right CBUseDeviceSave;"},
        {0x120008, "create sns_logging_irreversable 1;update sns_logging_irreversable state 1 normal '' left "
                   "CBUseDeviceSaveIrreversable right CBUseDeviceSaveDeclineIrreversable back "
                   "CBUseDeviceSaveDeclineIrreversable;"},
        {0x120009,
         "update sns_logging state 1 normal 'Error 0' ok PopUp_SendCloseMessage back PopUp_SendCloseMessage;"},
        {0x12000E,
         "create sns_logging 1;update sns_logging state 1 normal 'Error 1' loading '' ok PopUp_SendCloseMessage "
         "back PopUp_SendCloseMessage;"},
        {0x90000, "pop_up_Friends.onInviteFriendsDataLoad();"},
        {0x90001, ""},
    };
    // The event is printed in hexadecimal, so a failure can be looked up in the table.
    for (const auto& step : steps)
        EXPECT_EQ(Shown(step.event), step.shown) << std::hex << step.event;
    EXPECT_EQ(Shown(0x90000, 0), "pop_up_Friends.onInviteFriendsDataFailed();");
    // The loading steps keep the log-in marked as running, the errors end it.
    Shown(0x12000B);
    EXPECT_TRUE(Online().isSnsLoginInProgress());
    Shown(0x120009);
    EXPECT_FALSE(Online().isSnsLoginInProgress());
}

TEST_F(SocialPopUps, TheConnectionShowsOnlyWhenThePopUpWasOpen)
{
    // The event's value decides, not an earlier step: no log-in was shown in this test, yet 1
    // creates the pop-up and 0 makes no call.
    EXPECT_EQ(Shown(0x12000F, 0), "");
    EXPECT_EQ(
        Shown(0x12000F, 1),
        "create sns_logging 1;update sns_logging state 1 normal 'Connected!' loading '' ok PopUp_SendCloseMessage "
        "back PopUp_SendCloseMessage;");
}

TEST_F(SocialPopUps, FriendsAndBotsAreHiredWithTheirCooldowns)
{
    CSocialManager& social = Social();
    social.addCrewPlayer({"Ben Hart", "", "facebook:11", 4});
    const Value list = BarCall("CBGetHireFriendsData")["arrFriends"];
    // Three bots and the friend just added. The size is asserted because the lines below index up
    // to 3, and the cooldowns further down use the same indices.
    ASSERT_EQ(list.Size(), 4);
    // The bots first, by level, with the prices of their items; then the friend.
    EXPECT_EQ(list[0]["credential"].Text(), "bot:bot3");
    EXPECT_TRUE(list[0]["isBot"].Bool());
    EXPECT_FALSE(list[0]["canBeHired"].Bool());
    EXPECT_FALSE(list[0]["botPrice"].IsUndefined());
    EXPECT_EQ(list[3]["friendName"].Text(), "Ben Hart");
    EXPECT_TRUE(list[3]["canBeHired"].Bool());
    EXPECT_TRUE(list[3]["botPrice"].IsUndefined());
    const Value cooldowns = BarCall("CBGetCrewFriendsCooldowns")["arrayFriendsCDs"];
    ASSERT_EQ(cooldowns.Size(), 4);
    // -1 marks a bot that cannot be hired, 0 a friend who is free now, and a positive number the
    // time still to wait.
    EXPECT_EQ(cooldowns[0]["timeRemaining"].Int(), -1);
    EXPECT_EQ(cooldowns[3]["timeRemaining"].Int(), 0);

    // The idx is the place in the list from CBGetHireFriendsData, so 3 is Ben Hart, and the level
    // 4 is his too.
    BarCall("CBRetrieveHireFriendData", {Object({{"objectId", 200}}), Object({{"level", 4}, {"idx", 3}})});
    EXPECT_FALSE(BarCall("CBGetHireFriendsData")["arrFriends"][3]["canBeHired"].Bool());
    // Only a lower bound is checked, because the time may already be running down when it is read.
    EXPECT_GT(BarCall("CBGetCrewFriendsCooldowns")["arrayFriendsCDs"][3]["timeRemaining"].Int(), 86000);
    // The mechanics' list is the friends alone, and the hire blocks them there too.
    const Value mechanics = BarCall("CBGetFriendsForMechanicData")["arrFriends"];
    // With the bots gone the same friend moves from index 3 to 0, so an index from one list must
    // not be used in the other.
    ASSERT_EQ(mechanics.Size(), 1);
    EXPECT_FALSE(mechanics[0]["isBot"].Bool());
    EXPECT_FALSE(mechanics[0]["canBeHired"].Bool());
    EXPECT_EQ(BarCall("CBGetMechanicFriendsCooldowns")["arrayFriendsCDs"].Size(), 1);
}

TEST_F(SocialPopUps, TickedFriendsAreInvitedAndTheTicksLastUntilTheListCloses)
{
    CSocialManager& social = Social();
    // The map sorts by id, so the order of the users does not depend on the order of insertion.
    std::map<std::string, sociallib::SNSUserData> users;
    for (const char* id : {"1", "2", "3"})
        users.emplace(id, sociallib::SNSUserData({{"id", id}, {"name", std::string("Friend ") + id + " Doe"}}));
    social.onNonPlayingFriendsDataReceived(users);
    ASSERT_TRUE(BarCall("CBIsInviteFriendsDataLoaded").Bool());
    BarCall("CBInitFriendItems");
    const Value list = BarCall("CBGetPlayerListData")["arrFriends"];
    ASSERT_EQ(list.Size(), 3);
    // Despite its name the field holds just the first word: "Friend 2 Doe" becomes "Friend".
    EXPECT_EQ(list[1]["sPlayerFullName"].Text(), "Friend");
    EXPECT_EQ(list[1]["nIndex"].Int(), 1);

    BarCall("CBFriendItemClickedAtIndex", {2});
    BarCall("CBFriendItemClickedAtIndex", {7});  // no such friend: nothing
    EXPECT_TRUE(BarCall("CBIsFriendMarked", {2}).Bool());
    EXPECT_FALSE(BarCall("CBIsFriendMarked", {7}).Bool());
    // Of the two clicks only index 2 counts, since three friends have the indices 0 to 2 and 7
    // lies outside.
    EXPECT_EQ(BarCall("CBGetSelectedFriendsToInviteCount").Int(), 1);
    EXPECT_FALSE(BarCall("CBAreAllFriendsSelectedForInvite").Bool());
    BarCall("CBFriendItemsSelectAll");
    EXPECT_TRUE(BarCall("CBAreAllFriendsSelectedForInvite").Bool());
    BarCall("CBFriendInvite");
    // Sending the invitation does not clear the ticks: all three are still counted until the menu
    // loses focus.
    EXPECT_EQ(BarCall("CBGetSelectedFriendsToInviteCount").Int(), 3);

    // Losing focus clears the ticks and also empties the manager's list of friends who do not
    // play.
    BarCall("CBOnFocusOutInviteFriendMenu");
    EXPECT_EQ(BarCall("CBGetSelectedFriendsToInviteCount").Int(), 0);
    EXPECT_EQ(social.getNonPlayingFriendCount(), 0);
}

}  // namespace

TEST_F(SocialPopUps, ASocialBanAndNewPricesShowInTheBar)
{
    // The tutorial's pop-ups go first, so a player past it.
    GetCurrentProfile().settings.menuTuts.fill(true);
    MenuTutorial::GetInstance().Show(static_cast<int>(eMenus::MainMenu101));
    // An active tutorial step could add its own calls to the bar's record, so the test stops here
    // if there is one.
    ASSERT_EQ(MenuTutorial::GetInstance().GetActiveStep(), MenuTutorial::kNoStep);
    Json::Value config;
    // The text is stored by language, and the english entry is what the pop-up shows below.
    config["banned_from_social"]["message_body"]["english"] = "No sharing for you";
    Online().parseOnlineConfig(config);
    // Lets the bar react to the new configuration and drops those calls, so that the events below
    // are compared from an empty record.
    rig->Frames(2);
    BarCalls();

    EXPECT_EQ(Shown(COnlineManager::kSocialBanEvent, 0), "");
    // The sns_logging pop-up is set to state 3 before the ban's own is created, even though this
    // test never opened a log-in.
    EXPECT_EQ(Shown(COnlineManager::kSocialBanEvent),
              "update sns_logging state 3;create banned_from_social 2;update banned_from_social state 1 normal 'No "
              "sharing for you' left CBBannedFromSocialBtnOk right CBCustomerSupport back CBBannedFromSocialBtnOk;");
    // Without the garage's movie only the shop's banner learns of new prices.
    EXPECT_EQ(Shown(PriceManager::kPricesChanged), "mc_freemium_bar.setShopPromotionBanner();");
}

// The challenge screens' callbacks over the hub's probe movie, the generated career and a player with no network.

#include "Game/Multiplayer/MultiplayerRig.h"
#include "Online/CChallenge.h"
#include "Online/CChallengeManager.h"
#include "Profile/Economy/CRequestPurchaseChallenge.h"
#include "Profile/Economy/OnlinePurchaseRequestManager.h"

#include <json/value.h>

#include <string>

namespace
{

using multiplayer_test::Answer;

// Each message that Receive builds names this track and this car, and GiveLevelAndCar hands the
// player the same car, which is why the tests can compare against these two constants.
constexpr int kTrack = 1;
constexpr int kCar = 1201;

// Adds to the shared screen fixture a way to put challenges into the manager directly, without a
// server. The manager is reached through its singleton, so a test and the callbacks it calls work
// on the same list.
class ChallengeScreens : public multiplayer_test::MultiplayerScreens
{
protected:
    static CChallengeManager& Challenges() { return CChallengeManager::GetInstance(); }

    /// A challenge from another player, as the inbox hands it over.
    static void Receive(const std::string& id, int status)
    {
        // The sender, name and timestamp are derived from the id, which keeps them distinct: "c59"
        // comes from "sender-c59", is shown as "Rival c59" and is stamped "1371751000_c59".
        Json::Value message(Json::objectValue);
        message["type"] = "challenge";
        message["id"] = id;
        // The status matters beyond its own field: the manager orders its list by it, and the
        // screen turns it into the type of the row.
        message["challenge_status"] = status;
        message["from"] = "sender-" + id;
        message["player_display_name"] = "Rival " + id;
        message["timestamp"] = "1371751000_" + id;
        message["rating"] = 1400;
        message["track_id"] = kTrack;
        message["car_id"] = kCar;
        message["isPro"] = false;
        Challenges().onChallengeMessage(message);
    }

    /// A player of level 10 in the first series' car, whose challenges cost something.
    static void GiveLevelAndCar()
    {
        // The sync has to come first. GetCarData's result is dereferenced without a check, so the
        // profile must already hold an entry for the car when it is marked and made current.
        Profile().SyncWithGameData();
        Profile().career.Lvl = 10;
        Profile().GetCarData(kCar)->St = true;
        Profile().SetCurrentCar(kCar);
    }
};

TEST_F(ChallengeScreens, ListsTheLastFiftyChallengesLastFirstAndMarksThoseViewed)
{
    GiveLevelAndCar();
    // Sixty is ten more than the screen lists, so c0 to c9 must be left off while c10 to c59 are
    // shown.
    for (int i = 0; i < 60; ++i)
        Receive("c" + std::to_string(i), 0);
    const auto& received = Challenges().getChallenges();
    // Fatal on failure, because the loop below indexes the list as far as position 59.
    ASSERT_EQ(received.size(), 60u);

    const Answer list = Call("CBGetAllChallenges");
    ASSERT_EQ(list["arr"].Size(), 50);
    for (int index = 0; index < 50; ++index)
    {
        // The reply runs backwards through the manager's list: index 0 is position 59 (c59), and
        // index 49 is position 10 (c10).
        const CChallenge& expected = *received[static_cast<size_t>(59 - index)];
        EXPECT_EQ(list["arr"][index]["id"].Text(), expected.id) << index;
        EXPECT_EQ(list["arr"][index]["enemyName"].Text(), expected.player_display_name) << index;
        EXPECT_EQ(list["arr"][index]["enemyCarId"].Int(), kCar) << index;
        EXPECT_EQ(list["arr"][index]["enemuAvatarURL"].Text(), "") << index;
        EXPECT_EQ(list["arr"][index]["rating"].Int(), 1400) << index;
    }
    // Listing has a side effect: the challenges it hands over become viewed. Positions 0 to 9 did
    // not fit and stay unviewed, so they can still count as new.
    for (size_t position = 0; position < received.size(); ++position)
        EXPECT_EQ(received[position]->viewed, position >= 10) << position;
    EXPECT_EQ(list["newChallengePriceType"].Int(), 0);
    EXPECT_GT(list["newChallengePrice"].Int(), 0);
    // The price itself comes from game data and is just required to be positive; what is fixed
    // here is the ratio, three times the plain price for a pro challenge.
    EXPECT_EQ(list["newChallengeFinalPricePro"].Int(), 3 * list["newChallengePrice"].Int());
}

TEST_F(ChallengeScreens, ListsEachStatusAsItsType)
{
    // The manager keeps the list by status, lowest first, so the list shows the highest status first.
    for (int status = 0; status <= 3; ++status)
        Receive("s" + std::to_string(status), status);
    const Answer list = Call("CBGetAllChallenges");
    ASSERT_EQ(list["arr"].Size(), 4);
    // For statuses 1 to 3 the type is 3 minus the status, so 3 becomes 0 and 1 becomes 2. Status 0
    // falls outside that rule and gives -1.
    const struct
    {
        const char* id;
        int type;
    } expected[] = {{"s3", 0}, {"s2", 1}, {"s1", 2}, {"s0", -1}};
    for (int index = 0; index < 4; ++index)
    {
        EXPECT_EQ(list["arr"][index]["id"].Text(), expected[index].id);
        EXPECT_EQ(list["arr"][index]["type"].Int(), expected[index].type) << expected[index].id;
    }
}

TEST_F(ChallengeScreens, ChallengeDataIsNothingUntilAChallengeIsChosen)
{
    // With no current challenge the callback returns undefined, not an object full of zeros, so
    // the movie can tell the two apart.
    EXPECT_TRUE(Call("CBGetChallengeData").IsUndefined());
    Receive("r1", 0);
    // A revenge looks the received challenge up by its id and makes it the current one; the data
    // below is read from that.
    Call("CBRevengeChallenge", {swfplayer::ASValue("r1")});
    const Answer data = Call("CBGetChallengeData");
    ASSERT_FALSE(data.IsUndefined());
    EXPECT_EQ(data["trackId"].Int(), kTrack);
    // The message carries neither laps nor weather, so these two values are filled in by the game.
    EXPECT_EQ(data["laps"].Int(), 2);
    EXPECT_EQ(data["weather"].Int(), 0);
    EXPECT_FALSE(data["isPro"].Bool());
    // Compared with the manager's own list, which keeps the test valid however many opponents have
    // been drawn at this point.
    EXPECT_EQ(data["arrOpponents"].Size(), static_cast<int>(Challenges().getOpponents().size()));
}

TEST_F(ChallengeScreens, TheStatusTellsASearchUnderWayFromOneThatWasStopped)
{
    Receive("r1", 1);
    Call("CBRevengeChallenge", {swfplayer::ASValue("r1")});
    // The states are ordered, and those below kReady count as a search under way. Checking it
    // first makes sure that the flags below describe a running search.
    ASSERT_LT(Challenges().getState(), CChallengeManager::kReady);
    const Answer searching = Call("CBGetChallengeStatus");
    EXPECT_TRUE(searching["is_loading"].Bool());
    EXPECT_FALSE(searching["is_failed"].Bool());
    EXPECT_FALSE(searching["is_canceled"].Bool());

    // Stopping a search sets both the failed and the cancelled flag. A screen that wants to tell a
    // stop from a real failure therefore has to look at is_canceled as well.
    Call("CBMenuFindChallengeCancelCreateGame");
    const Answer stopped = Call("CBGetChallengeStatus");
    EXPECT_FALSE(stopped["is_loading"].Bool());
    EXPECT_TRUE(stopped["is_failed"].Bool());
    EXPECT_TRUE(stopped["is_canceled"].Bool());
}

TEST_F(ChallengeScreens, ARerollWithNothingToDrawChargesNothing)
{
    // Read before the first reroll and compared after the last, so a charge made by any of the
    // three attempts would show.
    const uint32_t coins = Profile().career.Coins.Get();
    // No challenge yet, then one whose search was stopped, then one whose search runs.
    EXPECT_EQ(Call("CBChallengeReroll").Int(), 4);
    Receive("r1", 0);
    Call("CBRevengeChallenge", {swfplayer::ASValue("r1")});
    Call("CBMenuFindChallengeCancelCreateGame");
    // Confirms that the second attempt meets a cancelled search and not one that is still running,
    // since both give the same answer, 4.
    ASSERT_EQ(Challenges().getState(), CChallengeManager::kCancelled);
    EXPECT_EQ(Call("CBChallengeReroll").Int(), 4);
    // A retry starts the search again for the same challenge, which brings the state back below
    // kReady for the third attempt.
    Call("CBMenuFindChallenge_Retry", {swfplayer::ASValue(false)});
    ASSERT_LT(Challenges().getState(), CChallengeManager::kReady);
    EXPECT_EQ(Call("CBChallengeReroll").Int(), 4);

    EXPECT_EQ(Profile().career.Coins.Get(), coins);
    // The balance alone would not reveal a purchase request that was opened without taking coins,
    // so the request is checked too.
    EXPECT_FALSE(
        OnlinePurchaseRequestManager::GetInstance().HasUnsettledRequest(CRequestPurchaseChallenge::kPurchaseId));
}

TEST_F(ChallengeScreens, ANewChallengeThatThePlayerCannotPayChangesNothing)
{
    GiveLevelAndCar();
    Profile().career.Coins = 1;
    const Answer prices = Call("CBGetAllChallenges");
    // Guards the premise: if a challenge cost a single coin, the purchase below could succeed and
    // the test would prove nothing.
    ASSERT_GT(prices["newChallengePrice"].Int(), 1);
    // The answer 2 stands for too few coins here, while a purchase that goes through answers 0.
    EXPECT_EQ(Call("CBCreateNewChallenge", {swfplayer::ASValue(false), swfplayer::ASValue(false)}).Int(), 2);
    EXPECT_EQ(Profile().career.Coins.Get(), 1u);
    // Payment is settled before anything is drawn, so a refusal leaves no current challenge
    // behind.
    EXPECT_EQ(Challenges().getCurrentChallenge(), nullptr);
    EXPECT_FALSE(
        OnlinePurchaseRequestManager::GetInstance().HasUnsettledRequest(CRequestPurchaseChallenge::kPurchaseId));
}

TEST_F(ChallengeScreens, ANewChallengeIsPaidOnceAndDrawnWithItsProFlag)
{
    GiveLevelAndCar();
    Profile().career.Coins = 1000000;
    // The price is taken from the list before buying, which ties the amount charged to the amount
    // the screen had shown.
    const int price = Call("CBGetAllChallenges")["newChallengeFinalPricePro"].Int();
    // The first argument is the pro flag. It decides both the price that is charged and the isPro
    // mark of the challenge that is drawn.
    EXPECT_EQ(Call("CBCreateNewChallenge", {swfplayer::ASValue(true), swfplayer::ASValue(false)}).Int(), 0);
    EXPECT_EQ(Profile().career.Coins.Get(), static_cast<uint32_t>(1000000 - price));
    ASSERT_NE(Challenges().getCurrentChallenge(), nullptr);
    EXPECT_TRUE(Challenges().getCurrentChallenge()->isPro);
    // The coins are gone at once, but the request stays unsettled, because no server has answered
    // it.
    EXPECT_TRUE(
        OnlinePurchaseRequestManager::GetInstance().HasUnsettledRequest(CRequestPurchaseChallenge::kPurchaseId));
    // A retry draws again for nothing.
    Call("CBMenuFindChallenge_Retry", {swfplayer::ASValue(true)});
    EXPECT_EQ(Profile().career.Coins.Get(), static_cast<uint32_t>(1000000 - price));
}

TEST_F(ChallengeScreens, ARemovalTakesTheChallengeOfThatIdOnly)
{
    for (const char* id : {"a", "b", "c"})
        Receive(id, 0);
    // The first id is in the list, the second is unknown and the third is a number instead of a
    // text. The last two must be ignored, so the size below drops from three to two and no
    // further.
    Call("CBCancelChallenge", {swfplayer::ASValue("b")});
    Call("CBCancelChallenge", {swfplayer::ASValue("none")});
    Call("CBCancelChallenge", {swfplayer::ASValue(7.0)});
    ASSERT_EQ(Challenges().getChallenges().size(), 2u);
    EXPECT_EQ(Challenges().findChallengeById("b"), nullptr);
    EXPECT_NE(Challenges().findChallengeById("a"), nullptr);
    EXPECT_NE(Challenges().findChallengeById("c"), nullptr);
}

}  // namespace

#include "Game/Profile/ProfileTest.h"
#include "Online/COnlineManager.h"
#include "Online/CSocialManager.h"

namespace
{

const Json::Value& Local(const char* name)
{
    return cvwebtools::json::Member(GetCurrentProfile().profile, name);
}

}  // namespace

TEST_F(ProfileTest, BestLapsKeepTheFastestAndEventTimesTheShortest)
{
    COnlineManager& online = COnlineManager::GetInstance();
    online.setSyncNeeded(false, false);
    online.setMyBestLap(3, 0, 7, 100);
    EXPECT_TRUE(Local("_best_laps").isNull()) << "a lap time of 0 changes nothing";
    EXPECT_FALSE(online.isProfileChanged());

    online.setMyBestLap(3, 65000, 7, 300000);
    online.setMyBestLap(3, 70000, 7, 290000);
    EXPECT_EQ(Local("_best_laps")["3"].asUInt(), 65000u);
    EXPECT_EQ(Local("_sp_events_times")["7"].asUInt(), 290000u);
    online.setMyBestLap(3, 64000, 7, 295000);
    EXPECT_EQ(Local("_best_laps")["3"].asUInt(), 64000u);
    EXPECT_EQ(Local("_sp_events_times")["7"].asUInt(), 290000u);
    EXPECT_TRUE(online.isProfileChanged());
}

TEST_F(ProfileTest, AchievementsAndCarsGoIntoTheLocalCopy)
{
    COnlineManager& online = COnlineManager::GetInstance();
    online.setMyAchievement(4);
    online.setMyMultipleAchievement(12, 0);
    EXPECT_TRUE(Local("_achievements_single")["4"].asBool());
    EXPECT_TRUE(Local("_achievements_multiple")["12"]["0"].asBool());
    online.setMyClanId("c1");
    online.setMyClanOwned(true);
    EXPECT_EQ(Local("_clan_info")["_clan_id"].asString(), "c1");
    EXPECT_TRUE(Local("_clan_info")["_is_owned"].asBool());
}

TEST_F(ProfileTest, RatingsAndMedalsReachTheLocalPlayersOnlineProfile)
{
    CSocialManager social;
    COnlineManager& online = COnlineManager::GetInstance();
    online.setMyRating(1450);
    online.setMyRatingGroup(12);
    online.setMyMedals(1, 0, 2, 5);
    online.setMyMedals(1, 1, 0, 5);
    const CPlayerProfileOnline& mine = social.getMyProfile();
    EXPECT_EQ(mine.getRating(), 1450u);
    EXPECT_EQ(mine.getRatingGroup(), 12u);
    EXPECT_EQ(mine.getGoldMedals(5), 2u);
    EXPECT_EQ(mine.getSilverMedals(-1), 1u);
    EXPECT_EQ(mine.getBronzeMedals(5), 2u);
    EXPECT_EQ(GetLocalPlayerRating(), 1450u) << "the profile reads the online profile";
}

TEST_F(ProfileTest, TheInventoryListsExactlyTheOwnedCars)
{
    COnlineManager& online = COnlineManager::GetInstance();
    const PriceManager& prices = *PriceManager::FindInstance();
    ASSERT_FALSE(prices.GetNameForId(1).empty());
    online.addCarToInventory(2);  // sold since
    Profile().cars[1].i = 1;
    Profile().cars[1].St = true;
    online.syncInventory();
    const Json::Value& inventory = Local("inventory");
    EXPECT_EQ(inventory[prices.GetNameForId(1)].asInt(), 1);
    EXPECT_FALSE(inventory.isMember(prices.GetNameForId(2)));
}

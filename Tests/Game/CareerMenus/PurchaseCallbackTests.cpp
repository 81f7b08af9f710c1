/*
 * Calls the purchase callbacks by name, as a movie's script does, and checks each one by its
 * answer, by the coin and cash balances and by the state left in the profile. An answer of 0 means
 * done or nothing left to do, 2 too few coins and 3 too little cash, while a request that makes no
 * sense answers undefined and costs nothing. Upgrades act on the current car, so the upgrade tests
 * buy the cheap car first. The cash tests put the balance one below the price, expect a refusal,
 * then add 1 and expect an empty purse.
 */
#include "Game/CareerMenus/CareerRig.h"

#include "Data/HidenItemsManager.h"
#include "Profile/Crew/CrewManager.h"

#include <gtest/gtest.h>
#include <json/value.h>

#include <algorithm>
#include <cmath>

namespace
{

using namespace career_test;
using swfplayer::ASValue;

// Of Content/GameData/economy.toml.
constexpr int kCheapCar = 1001;  ///< 12,000 coins, which a new player can pay
constexpr int kCheapCarPrice = 12000;
constexpr int kDearCar = 1302;  ///< 125,000 coins
constexpr int kFirstMechanic = 5001;
constexpr int kSecondMechanic = 5002;
constexpr int kRaceEngineer = 6001;
constexpr int kRaceEngineerFirstBoostPrice = 1000;

// Upgrade categories.
constexpr int Engine = 0;
// These values also index the Upg and Unl arrays of a car's data.
constexpr int Brakes = 1;
constexpr int Suspension = 2;
constexpr int Gearbox = 3;

class Purchases : public CareerCallbacks
{
protected:
    // The assertion ends only this helper, so a test goes on after a failed purchase. A car that
    // is already owned answers 0 too, which lets a test call this twice.
    void BuyCheapCar() { ASSERT_EQ(Call("CBGBuyCar", {kCheapCar}).toInt(), 0); }

    // The price in coins for the current car, so a car must have been bought before. Payment in
    // cash starts from the same price and converts it.
    static int UpgradePrice(int category, int stage)
    {
        return GameDataManager::GetInstance()
            .GetUpgradePriceInfo(static_cast<UpgradeType>(category), stage, Profile().GetCurrentCarId())
            .price;
    }

    static const PlayerProfile::CarsData& CurrentCar() { return *Profile().GetCurrentCarData(); }

    /// The notifications that the device will show when a job is done.
    int UpgradeNotifications() const
    {
        // The count is read from what the manager would save. A key that is absent yields a null
        // JSON value, whose size is 0, so having no notifications needs no special case.
        Json::Value section;
        run->notifications.Save(section);
        return static_cast<int>(section["upgrade_complete_times"].size());
    }

    // Goes straight to the manager instead of through a callback; a job can then name these
    // mechanics by id.
    void HireMechanics()
    {
        Mechanics().AddMechanic(kFirstMechanic, false);
        Mechanics().AddMechanic(kSecondMechanic, false);
    }
};

}  // namespace

TEST_F(Purchases, ACarIsPaidForOnceAndOnlyWhenAffordable)
{
    const int coins = Coins();
    EXPECT_EQ(Call("CBGBuyCar", {kDearCar}).toInt(), 2);
    EXPECT_EQ(Coins(), coins);
    EXPECT_FALSE(Profile().GetCarData(kDearCar)->St);
    ASSERT_EQ(bar.shortfalls.size(), 1u) << "the shortfall opens the pop-up";
    // The pop-up is told what is missing, not the price: with 20,000 coins in hand it would be
    // 105,000.
    EXPECT_EQ(bar.shortfalls[0].first, 125000 - coins);

    BuyCheapCar();
    EXPECT_EQ(Coins(), coins - kCheapCarPrice);
    EXPECT_TRUE(Profile().GetCarData(kCheapCar)->St);
    // Buying also makes the car current, with no separate call to select it.
    EXPECT_EQ(Profile().GetCurrentCarId(), kCheapCar);
    EXPECT_EQ(Profile().career.GarageSlots, std::vector<int32_t>{kCheapCar});

    BuyCheapCar();
    EXPECT_EQ(Coins(), coins - kCheapCarPrice) << "an owned car is not paid for again";
    EXPECT_EQ(Profile().career.GarageSlots, std::vector<int32_t>{kCheapCar});

    EXPECT_TRUE(Call("CBGBuyCar", {4242}).isUndefined()) << "no car has that id";
    EXPECT_EQ(Coins(), coins - kCheapCarPrice);

    // The test never saves by itself, so whatever is still there afterwards was saved by the game.
    Restart();
    EXPECT_TRUE(Profile().GetCarData(kCheapCar)->St);
    EXPECT_EQ(Coins(), coins - kCheapCarPrice);
}

TEST_F(Purchases, AnUpgradeBoughtAtOnceIsInstalledAndPaidForOnce)
{
    BuyCheapCar();
    const int coins = Coins();
    const int price = UpgradePrice(Brakes, 1);
    ASSERT_GT(price, 0);
    // The third argument asks for installation at once, without mechanics, and the fourth chooses
    // cash instead of coins.
    EXPECT_EQ(Call("CBGBuyUpgrade", {Brakes, 1, true, false}).toInt(), 0);
    EXPECT_EQ(Coins(), coins - price);
    EXPECT_EQ(CurrentCar().Upg[Brakes], 1u);
    // Unl holds the stage bought and Upg the stage installed. They move together here, but part
    // while mechanics are at work.
    EXPECT_EQ(CurrentCar().Unl[Brakes], 1u);

    const struct
    {
        int category;
        int stage;
        const char* why;
    } kRefused[] = {
        {Brakes, 1, "bought already"}, {7, 1, "no such part"},    {-1, 1, "no such part"},
        {Brakes, 0, "no stage 0"},     {Brakes, 9, "no stage 9"},
    };
    for (const auto& [category, stage, why] : kRefused)
    {
        EXPECT_TRUE(Call("CBGBuyUpgrade", {category, stage, true, false}).isUndefined()) << why;
        EXPECT_EQ(Coins(), coins - price) << why;
    }

    Restart();
    EXPECT_EQ(CurrentCar().Upg[Brakes], 1u);
    EXPECT_EQ(Coins(), coins - price);
}

TEST_F(Purchases, AnUpgradePaidInCashCostsTheConvertedPriceAndTheSurcharge)
{
    BuyCheapCar();
    const float surcharge =
        static_cast<float>(HidenItemsManager::GetInstance().GetItemPrice(HidenItem::UpgradeCashSurcharge));
    const float converted = static_cast<float>(PlayerProfile::ConvertCurrency(UpgradePrice(Engine, 1)));
    // The surcharge is a percentage of the whole converted price, so 100 would leave it unchanged.
    // Adding 0.5 before the cast rounds to the nearest unit: 7 at 150 percent gives 10.5, then 11.
    // A price that rounds to 0 still costs 1.
    const int cashPrice = std::max(static_cast<int>(converted * (surcharge / 100.0f) + 0.5f), 1);

    // Adding the difference sets the balance exactly, whatever it was: for a price of 11 and 50 in
    // hand it adds -40 and leaves 10.
    Profile().AddCash(cashPrice - 1 - Cash());
    const int coins = Coins();
    EXPECT_EQ(Call("CBGBuyUpgrade", {Engine, 1, true, true}).toInt(), 3);
    EXPECT_EQ(Cash(), cashPrice - 1);
    EXPECT_EQ(CurrentCar().Upg[Engine], 0u);

    Profile().AddCash(1);
    EXPECT_EQ(Call("CBGBuyUpgrade", {Engine, 1, true, true}).toInt(), 0);
    EXPECT_EQ(Cash(), 0);
    EXPECT_EQ(Coins(), coins) << "paid in cash only";
    EXPECT_EQ(CurrentCar().Upg[Engine], 1u);
}

TEST_F(Purchases, MechanicsWorkOnABoughtStageUntilTheirTimeIsUpOrSkipped)
{
    BuyCheapCar();
    HireMechanics();
    const int coins = Coins();
    const int price = UpgradePrice(Engine, 1);
    swfplayer::ASArray* both = NewArray({kFirstMechanic, kSecondMechanic});
    EXPECT_EQ(Call("CBGBuyUpgrade", {Engine, 1, false, both, 0, false}).toInt(), 0);
    EXPECT_EQ(Coins(), coins - price);
    EXPECT_EQ(CurrentCar().Unl[Engine], 1u) << "bought";
    EXPECT_EQ(CurrentCar().Upg[Engine], 0u) << "not yet installed";
    ASSERT_EQ(Mechanics().GetJobs().size(), 1u);

    // Busy mechanics take no second job, and nothing is paid for one.
    EXPECT_TRUE(Call("CBGBuyUpgrade", {Brakes, 1, false, NewArray({kFirstMechanic}), 0, false}).isUndefined());
    // A mechanic who was never hired is refused like a busy one.
    EXPECT_TRUE(Call("CBGBuyUpgrade", {Brakes, 1, false, NewArray({9999}), 0, false}).isUndefined());
    EXPECT_EQ(Coins(), coins - price);

    // The two mechanics share one job, which is priced once.
    const int seconds = Mechanics().GetJobs()[0].GetTimeLeft();
    ASSERT_GT(seconds, 0);
    const ASValue jobs = Call("CBGGetCurrentJobsForCar", {kCheapCar});
    // The list has an entry for each mechanic, but the total time counts the shared job once: two
    // mechanics on a job of 600 seconds give 600, not 1200.
    EXPECT_EQ(Member(jobs, "arrJobs").to<swfplayer::ASArray>()->size(), 2);
    EXPECT_EQ(Member(jobs, "allJobsTime").toInt(), seconds);
    // Priced from the seconds read above, so the comparison holds only while the time left does
    // not change between the calls.
    const int skipPrice = GameDataManager::GetInstance().ComputePriceCurve(seconds);
    ASSERT_GT(skipPrice, 0);
    EXPECT_EQ(Call("CBGGetCurrentCarCarCashPriceFinishAllUpgrades").toInt(), skipPrice);

    Profile().AddCash(skipPrice - 1 - Cash());
    EXPECT_EQ(Call("CBGInstantFinishMechanicsJob", {kCheapCar}).toInt(), 3);
    EXPECT_EQ(Cash(), skipPrice - 1);
    EXPECT_EQ(CurrentCar().Upg[Engine], 0u);

    Profile().AddCash(1);
    EXPECT_EQ(Call("CBGInstantFinishMechanicsJob", {kCheapCar}).toInt(), 0);
    EXPECT_EQ(Cash(), 0);
    EXPECT_EQ(CurrentCar().Upg[Engine], 1u);
    EXPECT_EQ(Call("CBGInstantFinishMechanicsJob", {kCheapCar}).toInt(), 0) << "nothing is left to pay for";
    EXPECT_EQ(Cash(), 0);
}

TEST_F(Purchases, AJobThatIsSkippedAloneCostsItsOwnTime)
{
    BuyCheapCar();
    HireMechanics();
    // This must stop the test on failure, because the next line indexes the first job.
    ASSERT_EQ(Call("CBGBuyUpgrade", {Gearbox, 1, false, NewArray({kFirstMechanic}), 0, false}).toInt(), 0);
    const int seconds = Mechanics().GetJobs()[0].GetTimeLeft();
    const int skipPrice = GameDataManager::GetInstance().ComputePriceCurve(seconds);
    ASSERT_GT(skipPrice, 0);
    ASSERT_EQ(UpgradeNotifications(), 1);

    Profile().AddCash(skipPrice - 1 - Cash());
    EXPECT_EQ(Call("CBGInstantFinishSingleMechanicUpgradeJob", {kCheapCar, Gearbox, 1}).toInt(), 3);
    EXPECT_EQ(Cash(), skipPrice - 1);
    EXPECT_EQ(UpgradeNotifications(), 1) << "a job that goes on keeps its notification";

    Profile().AddCash(1);
    // The full price is in hand here, so a charge for the wrong stage would show in the balance.
    EXPECT_EQ(Call("CBGInstantFinishSingleMechanicUpgradeJob", {kCheapCar, Gearbox, 2}).toInt(), 0)
        << "no job: nothing to pay";
    EXPECT_EQ(Cash(), skipPrice);
    EXPECT_EQ(Call("CBGInstantFinishSingleMechanicUpgradeJob", {kCheapCar, Gearbox, 1}).toInt(), 0);
    EXPECT_EQ(Cash(), 0);
    EXPECT_EQ(CurrentCar().Upg[Gearbox], 1u);
    EXPECT_EQ(UpgradeNotifications(), 0);
}

TEST_F(Purchases, MechanicsInstallOnlyStagesThatWereBought)
{
    BuyCheapCar();
    HireMechanics();
    EXPECT_FALSE(Call("CBGAssignMechanicsToUpgrade", {NewArray({kFirstMechanic}), Suspension, 1}).toBool());
    EXPECT_TRUE(Mechanics().GetJobs().empty());

    // Marks stage 2 as bought directly in the profile, so that the assignment is tested without a
    // payment.
    Profile().GetCurrentCarData()->Unl[Suspension] = 2;
    EXPECT_TRUE(Call("CBGAssignMechanicsToUpgrade", {NewArray({kFirstMechanic}), Suspension, 2}).toBool());
    EXPECT_EQ(Mechanics().GetJobs().size(), 1u);
}

TEST_F(Purchases, CoinsBoughtWithCashCostTheListedRate)
{
    const int coins = Coins();
    const int rate = PlayerProfile::ConvertCurrency(5000);
    Profile().AddCash(rate - Cash());
    // The first argument is the price the movie claims and the second the coins wanted; the charge
    // is worked out from the coins.
    Call("CBGBuyRemainingCoins", {0, 5000});
    EXPECT_EQ(Cash(), 0) << "the movie's price of 0 is not what is paid";
    EXPECT_EQ(Coins(), coins + 5000);

    Call("CBGBuyRemainingCoins", {0, 5000});
    EXPECT_EQ(Coins(), coins + 5000) << "no cash left";
    // A lower bound, since other changes of the balance may refresh the bar as well.
    EXPECT_GE(bar.refreshes, 2);
}

TEST_F(Purchases, ASuggestedBoostCostsItsListedPrice)
{
    const int coins = Coins();
    EXPECT_EQ(Call("CBGBuySuggestedBoost", {kRaceEngineer, 1, 0}).toInt(), 0);
    EXPECT_EQ(Coins(), coins - kRaceEngineerFirstBoostPrice);
    EXPECT_TRUE(run->data.GetCrewManager().IsCrewItemActive(kRaceEngineer));
    EXPECT_TRUE(Call("CBGBuySuggestedBoost", {4242, 1, 0}).isUndefined()) << "no crew item has that id";
    EXPECT_EQ(Coins(), coins - kRaceEngineerFirstBoostPrice);
}

/*
 * Checks how coins, cash, experience and gifts change the profile, and how prices are worked out
 * from defaults, server offers, coin packs and events. Offer and Receive build a server message as
 * JSON text, hand it to the price manager and run a frame so that it takes effect. A newer message
 * replaces the offers of the one before. Amounts at the edge of their type are used on purpose,
 * because balances are unsigned.
 */
#include "ProfileTest.h"

#include "App/Text/TextUtils.h"
#include "Profile/Storage/FilePaths.h"

namespace
{

using testing::ElementsAre;
using enum ePriceType;

class EconomyTest : public ProfileTest
{
protected:
    // Returns one entry of the price list as JSON text with a trailing comma, so entries can
    // simply be joined.
    static std::string Offer(const std::string& item, const std::string& currency, double price, double replaced = 0,
                             const std::string& replacedCurrency = {})
    {
        const auto amount = [](const std::string& name, double value) {
            return R"([{"currency": ")" + name + R"(", "price": )" + std::to_string(value) + "}]";
        };
        return R"({"item": ")" + item + R"(", "billing_methods": [{"price": )" + amount(currency, price) +
               R"(, "replaced_price": )" + amount(replacedCurrency, replaced) + "}]},";
    }

    // The final 5 closes the list after the last comma and is also an entry that is no object,
    // which the reader has to pass over. The promotion ends one hour after the test clock's start.
    void Receive(const std::string& offers)
    {
        prices.OnPricesReceived(
            ParseJson(R"({"promotion": {"end_date": "2013-06-20 19:00:00"}, "prices": [)" + offers + "5]}"));
        RunFrames(1);
    }

    // Bound to the run that exists at set-up, so it should not be used after a Restart.
    PriceManager& prices = run->prices;
};

TEST_F(EconomyTest, NoAmountMakesABalanceWrap)
{
    PlayerProfile& profile = Profile();
    // Coins can be credited in four ways, and each must clamp the balance by itself.
    const std::function<void(int32_t)> credits[] = {
        [&](int32_t amount) { profile.AddCoins(amount); },
        [&](int32_t amount) { profile.AddCurrency(amount, 0, false, true); },
        [&](int32_t amount) { profile.AddCurrencyAmount(amount, true); },
        [&](int32_t amount) { prices.GiveItem("coins", amount); }};
    for (const auto& credit : credits)
    {
        // Three times INT32_MAX is 6442450941, more than 32 unsigned bits can hold, so an
        // unchecked sum would wrap.
        for (int i = 0; i < 3; ++i)
            credit(INT32_MAX);
        EXPECT_EQ(profile.career.Coins, PlayerProfile::kMaxBalance);
        // The amount becomes 4294967295. It must be refused as unaffordable, not read as -1, which
        // would add a coin.
        EXPECT_FALSE(profile.TrySpendAmount(static_cast<uint32_t>(-1), true));
        // INT32_MIN cannot be negated in 32 bits, so subtracting it takes care. The balance has to
        // stop at zero.
        credit(INT32_MIN);
        EXPECT_EQ(profile.career.Coins, 0u);
    }
    profile.Spend(0, UINT32_MAX);
    EXPECT_EQ(profile.career.Cash, 0u);
}

TEST_F(EconomyTest, SpendingAndCreditsAreCountedByDay)
{
    PlayerProfile& profile = Profile();
    // The profile starts with 60000 coins and 100 cash, so each of the three attempts falls short.
    // Only the missing 100 coins of the last one bring up an offer; the cash attempt and the
    // silent one show nothing.
    EXPECT_FALSE(profile.TrySpend(0, 101));
    EXPECT_FALSE(profile.TrySpendAmountSilently(60100, true));
    EXPECT_FALSE(profile.TrySpend(60100, 0));
    EXPECT_THAT(game.shown, ElementsAre("100 coins for 500"));

    EXPECT_TRUE(profile.TrySpend(60000, 0));
    // The first flag marks the amount as bought, so it is counted under CoinsIAP and not as
    // earned.
    profile.AddCurrency(10, 5, true, true);
    // A reference, so the checks after midnight see the restarted counters.
    const DailyStats& day = profile.stats.DailyStats;
    EXPECT_EQ(std::tuple(day.CoinsSpent, day.CoinsIAP, day.CoinsGet), std::tuple(60000u, 10u, 0u));
    EXPECT_EQ(std::tuple(profile.stats.TrCoinsE, profile.stats.CoinsEarned), std::tuple(60010u, 0u));

    // Six hours take the test clock from 18:00 to midnight, where the counts of the day begin
    // again. The balance carries on: 10 + 3 = 13.
    host::AdvanceCalendar(6 * 3600);
    profile.AddCurrency(3, 0, false, false);
    EXPECT_EQ(std::tuple(day.CoinsSpent, day.CoinsIAP, day.CoinsGet), std::tuple(0u, 0u, 3u));
    EXPECT_EQ(profile.career.Coins, 13u);
}

TEST_F(EconomyTest, ExperienceRaisesLevelsUpToTheLast)
{
    Profile().AddXP(50);
    EXPECT_FALSE(Profile().levelUp);
    Profile().AddXP(250);
    EXPECT_EQ(Profile().progressBeforeAward, 50);
    // Reads the summary from storage, which shows that raising the level saved the profile without
    // a separate call.
    EXPECT_EQ(ProfileSaveManager::ReadSaveSummary(0).level, 3u);
    // Added to 300, this would wrap to 299 in 32 bits and look like a loss. The level has to stop
    // at the last one, 4.
    Profile().AddXP(UINT32_MAX);
    EXPECT_EQ(Profile().career.Lvl, 4u);
}

TEST_F(EconomyTest, MedalsNeverGetWorseAndCountTowardsTheChampionship)
{
    PlayerProfile& profile = Profile();
    // Second place in a knockout wins nothing. Once gold is won, third place in a later race of
    // the same event still reports gold.
    EXPECT_EQ(profile.RecordEventResult(100, RaceType::Knockout, 2), PlayerProfile::NoMedal);
    EXPECT_EQ(profile.RecordEventResult(100, RaceType::Knockout, 1), PlayerProfile::Gold);
    EXPECT_EQ(profile.RecordEventResult(100, RaceType::Standard, 3), PlayerProfile::Gold);
    profile.RecordEventResult(101, RaceType::Standard, 2);
    profile.RecordEventResult(102, RaceType::Standard, 3);
    profile.RecordEventResult(103, RaceType::Standard, 4);
    // The progress is recomputed here from the recorded medals, so it has to follow the results.
    profile.FindChampionshipData(70)->Update();
    EXPECT_EQ(profile.FindChampionshipData(70)->ChPr, 43u);
}

TEST_F(EconomyTest, ConvertsAlongTheCurves)
{
    EXPECT_EQ(prices.ConvertCurrency(0), 0);
    // The curve is not proportional: 1 gives 10, but 100 gives 500. A negative amount gives 1, and
    // the inverse takes 500 back to 100.
    EXPECT_EQ(prices.ConvertCurrency(1), 10);
    EXPECT_EQ(prices.ConvertCurrency(100), 500);
    EXPECT_EQ(prices.ConvertCurrency(-5), 1);
    EXPECT_EQ(prices.InverseConvertCurrency(500), 100);
    EXPECT_EQ(prices.GetCarValueInCoins(5), 100);
}

TEST_F(EconomyTest, PricesUpgradesAndChallenges)
{
    int32_t price = 0;
    int32_t discount = 0;
    // 12% of the cars' values is 1200, 1206, 1230 and 1280.
    for (const auto& [car, upgrade, expected] :
         {std::array{1, 50, 1200}, {2, 50, 1200}, {3, 50, 1250}, {4, 50, 1300}, {1, 999, -1}, {999, 50, -1}})
    {
        prices.ComputeUpgradePrice(price, discount, car, upgrade, 1.0f);
        EXPECT_EQ(price, expected) << car << ' ' << upgrade;
    }
    prices.ComputeUpgradeCashPrice(price, discount, 5, 50, 1.0f, 10);
    EXPECT_EQ(price, (60 + 20) * 50 / 100);

    EXPECT_EQ(prices.GetChallengePrice(false, 3, 10, false, false), 2100);
    EXPECT_EQ(prices.GetChallengePrice(true, 3, 10, false, false), 6300);
    EXPECT_EQ(prices.GetChallengePrice(false, 3, 100, false, false), 3 * 6000);
}

TEST_F(EconomyTest, ServerPricesOverrideTheDefaults)
{
    EXPECT_EQ(prices.GetCategory("car1"), "car_tier2");
    EXPECT_TRUE(prices.HasItem(4));
    // Car 1 is offered twice and the first offer stands, 800 in place of 1000, or 20% off. The
    // price of 12.5 is cut to 12. A replaced price below the new one is ignored for car 3, and one
    // in another currency voids the offer for car 4, which falls back to its default.
    Receive(Offer("car1", "coins", 800, 1000) + Offer("car1", "coins", 1) + Offer("car2", "coins", 12.5, 3000) +
            Offer("car3", "coins", 70, 60) + Offer("car4", "coins", 1, 2, "cash") +
            Offer("brakes1", "percent", 7.5, 10) + Offer("nothing", "cash", 1));

    EXPECT_EQ(prices.GetPrice(1, Coins), 800);
    EXPECT_EQ(prices.GetDiscountPercent(1, Coins), 20);
    EXPECT_EQ(prices.GetPrice(2, Coins), 12);
    EXPECT_EQ(prices.GetBasePrice(3, Coins), 70);
    EXPECT_EQ(prices.GetPrice(4, Coins), 10667);
    EXPECT_FALSE(prices.HasItem(4));
    EXPECT_EQ(prices.GetPrice(4, Cash), -1);
    EXPECT_EQ(prices.GetUpgradeCurrentPrice(50, Percent), 7.5f);
    EXPECT_EQ(prices.GetUpgradeDiscountPercent(50, Percent), 20);
    // Car 2, down from 3000 to 12, is preferred to car 1 with its 20%.
    EXPECT_EQ(prices.GetPromotionCar().id, 2);
    EXPECT_EQ(prices.GetPromotionSecondsLeft(1), 3600);
    EXPECT_TRUE(prices.HasUnownedDiscountedCarOfTier(3));
    EXPECT_FALSE(prices.HasUnownedDiscountedCarOfTier(2));

    // An empty list takes back the earlier offers, so car 1 returns to its default.
    Receive("");
    EXPECT_EQ(prices.GetPrice(1, Coins), 10000);
}

TEST_F(EconomyTest, CoinPacksConvertServerPricesIntoCash)
{
    // Car 1 has an explicit cash price, which applies while there are no coin packs.
    Receive(Offer("car1", "coins", 100) + Offer("car1", "cash", 900) + Offer("car2", "coins", 300));
    EXPECT_EQ(prices.GetBasePrice(1, Cash), 900);
    // A pack sets 100 coins against 50 cash, so the cash price now follows from the 100 coins and
    // the offered 900 no longer counts.
    prices.SetCoinPacks({{"only", 50, 100}});
    EXPECT_EQ(prices.GetBasePrice(1, Cash), 50);
    // The larger pack comes first, so the packs need not be sorted. The 300 coins lie between the
    // two, and so does the price of 40.
    prices.SetCoinPacks({{"large", 150, 1000}, {"small", 10, 100}});
    EXPECT_EQ(prices.GetBasePrice(2, Cash), 40);
}

TEST_F(EconomyTest, TheCarOfARunningEventIsRebated)
{
    // The event is already running and has one minute left on the test clock. Its car drops from
    // 4000 to 3000, which is 25% off.
    run->timeLimitedEvents.LoadEvents(ParseJson(
        R"({"events": [{"id": 1, "start_date": "2013-06-20 17:00:00", "end_date": "2013-06-20 18:01:00"}]})"));
    Receive("");
    EXPECT_EQ(prices.GetPrice(42, Coins), 3000);
    EXPECT_EQ(prices.GetDiscountPercent(42, Coins), 25);
    EXPECT_EQ(prices.GetPromotionCar().currentPrice, 3000);
    EXPECT_EQ(prices.GetPromotionSecondsLeft(42), 60);

    // The rebate ends with the event in the next frame, without a new message from the server.
    host::AdvanceCalendar(60);
    RunFrames(1);
    EXPECT_EQ(prices.GetPrice(42, Coins), 4000);
}

TEST_F(EconomyTest, PackIconsAreRetriedAndStayInTheCachesFolder)
{
    prices.SetCoinPacks({{"escapes", 1, 1}, {"flaky", 1, 2}, {"down", 1, 3}, {"gone", 1, 4}});
    // The first name would lead out of the caches folder, so no download is made for it and no
    // result below belongs to it.
    prices.SetPackIconsConfig(ParseJson(R"({"escapes": "../x", "flaky": "saver", "down": "d", "gone": "g"})"));
    Receive("");

    const uint8_t picture[] = {'p', 'n', 'g'};
    // Flaky takes 500, 500 and a success; down takes three times 500 and is given up; gone is
    // given up at its first 404, since retrying a missing file would not help.
    for (const int32_t result : {500, 500, 0, 500, 500, 500, 404})
        result == 0 ? prices.OnPackIconDownloaded(picture) : prices.OnPackIconDownloadFailed(result);
    EXPECT_EQ(prices.GetIconPresence(),
              (std::map<std::string, bool>{{"escapes", false}, {"flaky", true}, {"down", false}, {"gone", false}}));
    EXPECT_EQ(test::ReadFile(GetCachesFilePath("saver.tga")), "png");
}

TEST_F(EconomyTest, GiftsAreGrantedOnceAndSaved)
{
    // Car 2 is given twice but must fill one slot and show one message. Names that grant nothing
    // here must pass without a message.
    for (const char* name : {"cash", "social", "car2", "car2", "brakes1", "nothing", "tuner"})
        prices.GiveItem(name, 500);
    EXPECT_THAT(game.shown, ElementsAre("You got 500 <img src='gp_ico_cash.NOMIPMAP.tga'  />", "You won Acme Dart"));

    // No test code saves beforehand, so finding the gifts after the restart proves that granting
    // them saves. The cash is 100 + 500.
    Restart();
    EXPECT_EQ(Profile().career.Cash, 600u);
    EXPECT_THAT(Profile().career.GarageSlots, ElementsAre(2));
    EXPECT_TRUE(run->data.GetCrewManager().IsCrewItemActive(200));
}

TEST(FillFormat, TrustsNothingInTheFormat)
{
    // Arguments are taken by position and inserted as text, so even a number format with a width
    // accepts "a".
    EXPECT_EQ(FillFormat("%2$s, %1$02d%%", {"a", "b"}), "b, a%");
    // A placeholder without an argument becomes empty, while %n, "5% off" and a lone % at the end
    // are kept as they stand.
    EXPECT_EQ(FillFormat("%s %s %n %9$s 5% off %", {"a"}), "a  %n  5% off %");
}

}  // namespace

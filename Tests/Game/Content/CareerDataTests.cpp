// The bundled career as the game reads it.

#include "Data/TrackList.h"
#include "Game/Data/GameDataTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace
{

/// The fixtures' career here is the bundled one.
class BundledCareer : public CareerTest
{
protected:
    // A list of car ids replaces the tier rule rather than adding to it: a listed car may enter
    // whatever its tier, and a car of the right tier that is not listed may not.
    bool MayEnter(const CTemplateRaceBracket& bracket, const CTemplateRaceCar& car) const
    {
        if (bracket.m_carIds.empty())
            return car.m_tier == bracket.m_tier;
        return std::ranges::count(bracket.m_carIds, car.m_id, &CContainerCarIDFilters::m_carId) > 0;
    }

    /// What the game asks for one stage of each of the four parts on this car.
    int64_t FirstStagesPrice(const CTemplateRaceCar& car) const
    {
        int64_t price = 0;
        for (int part = 0; part < kUpgradePartCount; ++part)
        {
            const UpgradePriceInfo info = data.GetUpgradePriceInfo(static_cast<UpgradeType>(part), 1, car.m_id);
            // The prices are added into one sum, which only makes sense while all of them are in
            // coins.
            EXPECT_EQ(info.priceType, ePriceType::Coins) << car.m_modelName;
            EXPECT_GT(info.price, 0) << car.m_modelName << ", part " << part;
            price += info.price;
        }
        return price;
    }
};

TEST_F(BundledCareer, LoadsWithoutAWarning)
{
    // The fixture has loaded the data before the test body starts, so the captured lines already
    // cover the loading.
    for (const host::LogLine& line : log.Lines())
        EXPECT_LT(line.level, host::LogLevel::Warning) << line.source << ": " << line.text;
    EXPECT_EQ(cars.GetCarCount(), 8);
    for (int tier = 1; tier <= 3; ++tier)
        EXPECT_FALSE(cars.GetTierCars(tier).empty()) << "tier " << tier;
    EXPECT_EQ(data.GetDailyRaces().size(), 3u);
    EXPECT_EQ(HidenItemsManager::GetInstance().GetItemPrice(HidenItem::OpponentStrength), 100);
    for (const CTemplateRaceCar& car : cars.GetCars())
        EXPECT_GT(data.GetRacemodUpgrade(car.m_id).m_id, 0) << car.m_modelName;
    // Each of the slots 0 to 7 must lead to a reward that carries the same slot number.
    for (int slot = 0; slot < 8; ++slot)
        EXPECT_EQ(AchievementsManager::GetInstance().FindRaceReward(slot).m_slot, slot);
}

TEST_F(BundledCareer, EveryBracketHasEventsAndEveryRaceTypeIsRaced)
{
    ASSERT_EQ(data.GetChampionshipCount(), 2);
    EXPECT_GE(data.GetTotalEventCount(), 18);
    // The sets collect distinct values over all championships, so a type or circuit may be missing
    // from one bracket as long as another has it.
    std::set<RaceType> types;
    std::set<std::pair<int, bool>> circuits;
    // Championships are numbered from 1, hence the inclusive upper bound.
    for (int order = 1; order <= data.GetChampionshipCount(); ++order)
    {
        ASSERT_FALSE(data.GetChampionshipBrackets(order).empty());
        for (const int bracketId : data.GetChampionshipBrackets(order))
        {
            // Checked before GetBracket is used below, which returns a reference and so cannot
            // report a missing bracket by null.
            ASSERT_NE(data.FindBracket(bracketId), nullptr);
            const bool enterable = std::ranges::any_of(
                cars.GetCars(), [&](const CTemplateRaceCar& car) { return MayEnter(data.GetBracket(bracketId), car); });
            EXPECT_TRUE(enterable) << "bracket " << bracketId;
            EXPECT_FALSE(data.GetBracketGroup(bracketId).empty()) << "bracket " << bracketId;
            for (const int eventId : data.GetBracketGroup(bracketId))
            {
                const CTemplateRaceEvent& event = data.GetRaceEvent(eventId);
                types.insert(event.m_eventType);
                // A circuit counts once for each value of the flag, so three tracks raced both
                // ways make the six pairs expected below.
                circuits.insert({event.m_trackId, event.m_flag2});
                EXPECT_GE(FindTrackIndex(GetTrackList(), event.m_trackId), 0) << "event " << eventId;
            }
        }
    }
    EXPECT_EQ(types.size(), 6u);
    EXPECT_EQ(circuits.size(), 6u) << "each circuit both ways round";
}

TEST_F(BundledCareer, WinningPaysForTheCarsAndUpgradesEachBracketAsksFor)
{
    // The first bracket admits one affordable car, so the dealer has something to sell after the first race.
    const CTemplateRaceBracket& first = data.GetBracket(data.GetChampionshipBrackets(1).front());
    // Must stop the test on failure, because the next line takes the front of this list.
    ASSERT_EQ(first.m_carIds.size(), 1u);
    const CTemplateRaceCar& firstCar = cars.GetCar(first.m_carIds.front().m_carId);
    EXPECT_EQ(firstCar.m_tier, 2);

    // Plays the career on paper: the purse starts with the coins of a new profile plus the default
    // reward for one first place.
    int64_t coins = PlayerProfile::kStartingCoins + data.GetDefaultPlacementReward1(1);
    std::vector<const CTemplateRaceCar*> owned;
    for (int order = 1; order <= data.GetChampionshipCount(); ++order)
    {
        for (const int bracketId : data.GetChampionshipBrackets(order))
        {
            const CTemplateRaceBracket& bracket = data.GetBracket(bracketId);
            // With no car owned yet this is true, so the first bracket leads to a purchase. Later
            // a car is bought only where none of the owned ones may enter.
            if (std::ranges::none_of(owned, [&](const CTemplateRaceCar* car) { return MayEnter(bracket, *car); }))
            {
                const CTemplateRaceCar* cheapest = nullptr;
                for (const CTemplateRaceCar& car : cars.GetCars())
                {
                    // The strict comparison keeps the first of several cars at the same price.
                    if (MayEnter(bracket, car) && (!cheapest || car.m_price0 < cheapest->m_price0))
                        cheapest = &car;
                }
                ASSERT_NE(cheapest, nullptr);
                // The car is paid for before the bracket's own rewards are added, so earlier
                // winnings must cover it. With 20000 coins and a car at 12000, 8000 would remain.
                coins -= cheapest->m_price0;
                EXPECT_GE(coins, 0) << "buying " << cheapest->m_modelName << " for bracket " << bracketId;
                owned.push_back(cheapest);
            }
            for (const int eventId : data.GetBracketGroup(bracketId))
                coins += data.GetEventPlacementReward1(eventId, 1);
        }
    }
    // Upgrades are paid at the very end, so this checks that the total covers them, not that they
    // were affordable when each bracket was reached.
    for (const CTemplateRaceCar* car : owned)
        coins -= FirstStagesPrice(*car);
    EXPECT_GE(coins, 0) << "after a first stage of every part on every car bought";
}

}  // namespace

/*
 * Checks the car list of the small career and what is worked out from it: data entries, power
 * ratings, upgrade effects, paint choice and filters. CareerTest loads the career anew for each
 * test, and the tests then edit the current profile's car records before asking CarManager or
 * GameDataManager, which take upgrades from that profile. Expected numbers depend on the fixture's
 * cars 101 to 107.
 */
#include "App/Core/GameRandom.h"
#include "Game/Data/GameDataTest.h"
#include "Profile/PlayerProfile.h"

#include <gmock/gmock.h>

using testing::ElementsAre;

namespace
{

using Cars = CareerTest;

TEST_F(Cars, AreSortedAndThoseThatCannotRaceAreLeftOutAloud)
{
    EXPECT_EQ(cars.GetCarCount(), 3);
    EXPECT_EQ(cars.GetCarIndex(103), 2);
    // The 1 is a position in the sorted car list, not a car id.
    EXPECT_THAT(cars.GetTierCars(2), ElementsAre(1));
    for (const char* name : {"car 104", "car 105", "car 106"})
        EXPECT_TRUE(log.Contains(name)) << name;

    // Car 107 is not in the list of cars, yet its record can be fetched by id. An id without a
    // record gives an empty record from GetCar but the first car, 101, from FindCar.
    EXPECT_FALSE(cars.HasCar(107));
    EXPECT_EQ(cars.GetCar(107).m_id, 107);
    EXPECT_EQ(cars.GetCar(999).m_id, 0);
    EXPECT_EQ(cars.FindCar(999).m_id, 101);
}

TEST_F(Cars, DataEntriesOpenAtTheirStart)
{
    for (const auto& [entry, count, first] :
         {std::tuple{CarManager::DataEntry::Physics, 2, 15}, {CarManager::DataEntry::Torque, 1, 7}})
    {
        const auto file = cars.OpenCarDataEntry(0, entry, false);
        uint8_t storedCount = 0;
        int32_t value = 0;
        // The entry starts with one count byte followed by its values. Reading a wrong pair here
        // would mean that the file was opened at another offset.
        ASSERT_TRUE(file && file->readExactly(&storedCount, 1) && file->readExactly(&value, 4));
        EXPECT_EQ(storedCount, count);
        EXPECT_EQ(value, first);
    }
    EXPECT_EQ(cars.OpenCarDataEntry(0, CarManager::DataEntry::Physics, true), nullptr);
    // Cutting the car file to 20 bytes takes away the torque entry, which must then give null and
    // not a file that ends early.
    fileSystem.files["coupe.car"].resize(20);
    EXPECT_EQ(cars.OpenCarDataEntry(0, CarManager::DataEntry::Torque, false), nullptr);
}

TEST_F(Cars, PowerRatingsCountTheInstalledStages)
{
    for (const int id : {101, 103})
    {
        GetCurrentProfile().GetCarData(id)->Upg = {1, 2, 0, 3};
        GetCurrentProfile().GetCarData(id)->Eq = true;
    }
    // Car 101 rates 150 without upgrades, and the stages add 1 + 2 + 0 + 3 = 6.
    EXPECT_EQ(cars.GetCarPower(101), 156);
    EXPECT_EQ(cars.GetCarPower(103), 26);
    EXPECT_EQ(data.GetCarPowerWithRacemod(101), 150);
    EXPECT_EQ(data.GetCarPowerWithRacemod(103), 36);
}

TEST_F(Cars, PowerRatingsOfCarsWithoutARecordCountNoUpgrades)
{
    ASSERT_EQ(GetCurrentProfile().GetCarData(107), nullptr) << "a menu car";
    EXPECT_EQ(cars.GetCarPower(107), 20 * 0 - 40);  // its tier's base
    // Without its record the car falls back to the plain 150, with no stage counted.
    GetCurrentProfile().cars.erase(101);
    EXPECT_EQ(cars.GetCarPower(101), 150);
    EXPECT_EQ(GetCurrentProfile().GetCarData(101), nullptr) << "asking adds no record";
    EXPECT_EQ(cars.GetCarPower(-1), 0);
}

TEST_F(Cars, UpgradesAddUpAndDoubleForOpponentsInHardRaces)
{
    EXPECT_EQ(cars.ComputeUpgradeStats(103, {}, false, false, 0.0f), UpgradeStats{});
    // A strength of 9.99 is still below the limit, so braking stays at 6 although both flags are
    // set. At exactly 10 it becomes 12, but only with the fourth argument true, as the next two
    // checks show.
    EXPECT_EQ(cars.ComputeUpgradeStats(103, {1, 2, 0, 0}, true, true, 9.99f),
              (UpgradeStats{.braking = 6, .topSpeed = 3, .acceleration = 4, .grip = 3, .handling3 = 5}));
    EXPECT_EQ(cars.ComputeUpgradeStats(103, {0, 2, 0, 0}, false, true, 10.0f).braking, 12.0f);
    EXPECT_EQ(cars.ComputeUpgradeStats(103, {0, 2, 0, 0}, false, false, 10.0f).braking, 6.0f);
}

TEST_F(Cars, NoPaintRepeatsUntilAllAreHandedOut)
{
    cars.ResetColorPools();
    // After three picks every paint is used up, so the fourth pick starts over with 1.
    for (const int expected : {1, 2, 0, 1, 2})
    {
        // Every pick begins from the same draw, so a choice made from the draw alone would give
        // paint 1 five times.
        GameRandomState = {};  // Its first draw is 18256, which is 1 modulo 3.
        EXPECT_EQ(cars.PickCarColor(0), expected);
    }
}

TEST_F(Cars, FiltersAdmitByEachRule)
{
    // Only car 102 gets an upgrade. With upgrades counted it passes the filter for tier 3 and
    // reaches exactly 210 HP; without them it does neither, which is what the paired cases below
    // compare.
    PlayerProfile::CarsData& tuned = *GetCurrentProfile().GetCarData(102);
    tuned.St = tuned.Eq = true;
    tuned.Upg[0] = 1;

    // Fields a filter does not name keep their defaults and admit every car. Limits are inclusive,
    // as the case with 210 for both minimum and maximum shows, and an unknown bracket such as 999
    // admits no car.
    const struct
    {
        CarFilter filter;
        bool withUpgrades;
        std::vector<int> admitted;
    } cases[] = {
        {{}, false, {101, 102, 103}},
        {{.requiredTier = 3}, false, {103}},
        {{.requiredTier = 3}, true, {102, 103}},
        {{.requiredDrivetrain = 2}, false, {102}},
        {{.minYear = 2000}, false, {102, 103}},
        {{.maxYear = 1999}, false, {101}},
        {{.minHP = 200}, false, {}},
        {{.minHP = 210, .maxHP = 210}, true, {102}},
        {{.brandID = 4}, false, {103}},
        {{.specificCarID = 102}, false, {102}},
        {data.MakeBracketCarFilter(5), false, {101}},
        {data.MakeBracketCarFilter(7), true, {103}},
        {data.MakeBracketCarFilter(999), false, {}},
    };
    for (const auto& test : cases)
    {
        std::vector<int> admitted;
        for (const CTemplateRaceCar& car : cars.GetCars())
        {
            if (test.filter.IsCarAllowed(car, test.withUpgrades))
                admitted.push_back(car.m_id);
        }
        // The loop variable refers into the array, so the pointer difference is the index of the
        // case.
        EXPECT_EQ(admitted, test.admitted) << "case " << &test - cases;
    }
    EXPECT_EQ(data.CountOwnedCarsMatching({.requiredTier = 3}), 1);
}

}  // namespace

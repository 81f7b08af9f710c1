/*
 * Tests how a list of opponents is cut down to a limited number of different cars. Each test loads
 * an options profile with a limit and a level of detail, fills in the context with the player's
 * car, and applies the limit to the same list of six. What remains depends on whether the
 * opponents may share the player's model.
 */
#include "App/Core/GameRandom.h"
#include "GameOptions/GameOptions.h"
#include "Race/Opponents/OpponentCarSettings.h"
#include "Support/TestFiles.h"

#include <gtest/gtest.h>

#include <optional>

namespace
{

/// A device profile that sets the two options that the limit reads.
std::string Options(int maxUniqueCars, int carLod)
{
    return R"({"header": {"library_version": 1, "file_version": 1}, "profiles": {"CPU": {
        "selection": [{"any": []}], "priority": {"any": [""]},
        "defaults": {"cars": [["max_unique_cars", )" +
           std::to_string(maxUniqueCars) + R"(], ["gameplay_car_lod", )" + std::to_string(carLod) + "]]}}}}";
}

class UniqueCarLimit : public testing::Test
{
protected:
    void Use(int maxUniqueCars, int carLod)
    {
        const std::string shipped = Options(maxUniqueCars, carLod);
        // Replaces the options of an earlier call, and the profile comes from the string above
        // instead of a file.
        options.emplace().init({"options", saved.Path(), [shipped](const std::string&) { return shipped; }},
                               {"client", "maker", "iphone_5", "gpu", 8, 3000, 16384, 640, 1136});
        // Read after the options are loaded, since the answer depends on them.
        context.highCarLod = RacesUseHighCarLod();
    }

    static CarSettings Car(int id, bool raceMod = false) { return {.carId = id, .racemod = raceMod}; }

    std::vector<CarSettings> List() const { return {Car(1), Car(7), Car(2), Car(3, true), Car(7), Car(4)}; }

    int CountPlayerCars(const std::vector<CarSettings>& list) const
    {
        return static_cast<int>(
            std::ranges::count_if(list, [&](const CarSettings& car) { return car.IsSameCar(context.playerCar); }));
    }

    test::TempDir saved;
    std::optional<GameOptions> options;
    OpponentCarContext context{.playerCar = Car(7)};
};

TEST_F(UniqueCarLimit, SharesThePlayersModelWhenCarsAreDrawnLight)
{
    // The choice of cars is random, so a fixed state makes it repeatable.
    GameRandomState = {5};
    Use(3, 0);
    std::vector<CarSettings> list = List();
    ApplyUniqueCarLimit(list, context);
    ASSERT_EQ(list.size(), 3u);
    // Both cars of the player's model stay, together with one other car.
    EXPECT_EQ(CountPlayerCars(list), 2);
}

TEST_F(UniqueCarLimit, LeavesOneModelForThePlayerOtherwise)
{
    // Either reason is enough to end the sharing: the detailed cars of the first case, or a
    // player's car that is not in the list. Of the limit of 3, one is then kept for the player and
    // two opponents remain.
    for (const auto& [lod, playerCar] : {std::pair{4, 7}, {0, 9}})
    {
        Use(3, lod);
        context.playerCar = Car(playerCar);
        std::vector<CarSettings> list = List();
        ApplyUniqueCarLimit(list, context);
        EXPECT_EQ(list.size(), 2u) << "lod " << lod;
    }

    Use(1, 0);
    context.playerCar = Car(9);
    std::vector<CarSettings> list = List();
    ApplyUniqueCarLimit(list, context);
    EXPECT_EQ(list.size(), 1u) << "the limit is not lowered below 1";
}

TEST_F(UniqueCarLimit, IsOffWithoutTheOption)
{
    // With -1 there is no limit, and all six cars stay, the repeated one included.
    Use(-1, 0);
    std::vector<CarSettings> list = List();
    ApplyUniqueCarLimit(list, context);
    EXPECT_EQ(list.size(), 6u);
}

}  // namespace

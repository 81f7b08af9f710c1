/*
 * Checks the functions that the career menus call by name to read and change the player's state:
 * money, cars, upgrades, statistics, settings, championships and tracks. A test prepares the
 * profile directly, sends a callback through Call, and then looks at the returned value or at the
 * profile afterwards. Restart comes between a change and its check where the point is whether the
 * change was saved. The car list and profile screen tests also use static menu state, which the
 * callbacks share with the test. Many tests pass a wrong type or an unknown id as well, to pin
 * down what the menu gets back.
 */
#include "Game/CareerMenus/CareerRig.h"

#include "Data/CarManager.h"
#include "Data/TrackList.h"
#include "Menus/CarSelect/MenuCarSelect.h"
#include "Menus/PlayerProfile/MenuPlayerProfile.h"
#include "Online/CTrackingManager.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{

using namespace career_test;
using swfplayer::ASValue;

// Both ids must exist in the car data, since OwnCar writes through the record it looks up. The id
// 4242 serves throughout as the one that no car has.
constexpr int kCheapCar = 1001;
constexpr int kOtherCar = 1002;
constexpr uint32_t kLastStage = 5;

class Queries : public CareerCallbacks
{
protected:
    // Makes the car current as well as owned, so after several calls the last car is the current
    // one. The id must be a known one: GetCarData gives null for others, and the result is used
    // unchecked.
    void OwnCar(int carId)
    {
        Profile().GetCarData(carId)->St = true;
        Profile().SetCurrentCar(carId);
    }

    /// A filter as the movies pass it: every member, each letting any car pass.
    swfplayer::ASObject* AnyCarFilter()
    {
        swfplayer::ASObject* filter = NewObject();
        CarFilter().WriteToMenuObject(*filter);
        return filter;
    }

    // A value that is not an array gives an empty vector, so a comparison with the expected stages
    // fails instead of crashing.
    static std::vector<int> Elements(const ASValue& array)
    {
        std::vector<int> values;
        if (const auto* elements = array.to<swfplayer::ASArray>())
            for (const ASValue& element : elements->getElements())
                values.push_back(element.toInt());
        return values;
    }
};

}  // namespace

TEST_F(Queries, MoneyAndCarsAreThePlayersOwn)
{
    const ASValue money = Call("CBGGetPlayerMoney");
    EXPECT_EQ(Member(money, "coins").toInt(), static_cast<int>(PlayerProfile::kStartingCoins));
    EXPECT_EQ(Member(money, "cash").toInt(), static_cast<int>(PlayerProfile::kStartingCash));

    // A new profile owns no car, so a known id and an unknown one both answer false here.
    EXPECT_FALSE(Call("CBGIsCarOwned", {kCheapCar}).toBool());
    EXPECT_FALSE(Call("CBGIsCarOwned", {4242}).toBool()) << "no car has that id";
    EXPECT_EQ(Profile().GetCarData(4242), nullptr) << "nor does the profile get a record of it";

    OwnCar(kCheapCar);
    // The first two stages differ between the arrays, so mixing up the current and the unlocked
    // levels would be noticed.
    Profile().GetCarData(kCheapCar)->Upg = {1, 2, 3, 4};
    Profile().GetCarData(kCheapCar)->Unl = {5, 4, 3, 4};
    EXPECT_TRUE(Call("CBGIsCarOwned", {kCheapCar}).toBool());
    EXPECT_EQ(Call("CBGGetCurrentCarId").toInt(), kCheapCar);
    EXPECT_EQ(Elements(Member(Call("CBGGetCarCurrentUpgradesLevels", {kCheapCar}), "upgrArr")),
              (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(Elements(Member(Call("CBGGetCarMaxUpgradesLevels", {kCheapCar}), "upgrArr")),
              (std::vector<int>{5, 4, 3, 4}));

    swfplayer::ASObject* anyCar = AnyCarFilter();
    EXPECT_EQ(Call("CBGGetNumPlayerCarsPassignFilter", {anyCar}).toInt(), 1);
    EXPECT_EQ(Call("CBGGetNumCarsPassignFilter", {anyCar}).toInt(), CarManager::GetInstance().GetCarCount());
    // An argument that is no object counts no cars, unlike the filter above, which lets every car
    // pass.
    EXPECT_EQ(Call("CBGGetNumCarsPassignFilter", {"not a filter"}).toInt(), 0);
}

TEST_F(Queries, ACarsFiguresGrowWithItsUpgradesAndBoosts)
{
    const CTemplateRaceCar& car = CarManager::GetInstance().GetCar(kCheapCar);
    // Builds the request object that the callback expects. With null for the boosts the member is
    // left out altogether, which is a different request from an array of empty slots.
    const auto request = [&](std::initializer_list<ASValue> stages, swfplayer::ASArray* boosts) {
        swfplayer::ASObject* object = NewObject();
        object->setMember("carId", kCheapCar);
        object->setMember("upgrArr", NewArray(stages));
        if (boosts)
            object->setMember("boostsArr", boosts);
        return Call("CBGGetCarVisualStats", {object});
    };

    const ASValue plain = request({0, 0, 0, 0}, nullptr);
    EXPECT_EQ(Member(plain, "visualTopSpeedKMH").toInt(), car.m_visualTopSpeed);
    // The callback adds 0.005 to the time and to the cornering figure but not to the top speed, so
    // the expected values carry the same addition.
    EXPECT_FLOAT_EQ(static_cast<float>(Member(plain, "visualAccTo100").toNumber()), car.m_visualAccTo100 + 0.005f);
    EXPECT_FLOAT_EQ(static_cast<float>(Member(plain, "visualCornering").toNumber()), car.m_visualCornering + 0.005f);
    // A boost id of -1 is an empty slot and changes nothing, so the time must equal that of a
    // request without the boosts member.
    const ASValue noBoosts = request({0, 0, 0, 0}, NewArray({-1, -1}));
    EXPECT_EQ(Member(noBoosts, "visualAccTo100").toNumber(), Member(plain, "visualAccTo100").toNumber());

    // Engine stage 1 takes 3 % off the time to 100 (Content/GameData/economy.toml; the tier's factor is 1).
    const ASValue engine = request({1, 0, 0, 0}, nullptr);
    // The gain applies to the template's time before 0.005 is added. A time of 5.0 would become
    // 5.0 * 0.97 + 0.005 = 4.855.
    EXPECT_FLOAT_EQ(static_cast<float>(Member(engine, "visualAccTo100").toNumber()),
                    car.m_visualAccTo100 * (1.0f - 0.03f) + 0.005f);
    EXPECT_EQ(Member(engine, "visualTopSpeedKMH").toInt(), car.m_visualTopSpeed) << "only the gearbox raises it";

    // Two boosts of the race engineer's chain, 2 % and 4 % faster to 100: their gains add up to 6 %.
    const ASValue boosted = request({0, 0, 0, 0}, NewArray({6101, 6102}));
    // Adding the gains leaves a factor of 0.94, while applying them one after the other would give
    // 0.98 * 0.96 = 0.9408. The comparison is tight enough to tell these apart.
    EXPECT_FLOAT_EQ(static_cast<float>(Member(boosted, "visualAccTo100").toNumber()),
                    car.m_visualAccTo100 * (1.0f - 0.06f) + 0.005f);

    EXPECT_TRUE(Call("CBGGetCarVisualStats", {"not an object"}).isUndefined());
    swfplayer::ASObject* unknownCar = NewObject();
    unknownCar->setMember("carId", 4242);
    EXPECT_TRUE(Call("CBGGetCarVisualStats", {unknownCar}).isUndefined());
}

TEST_F(Queries, ACarWithoutMechanicsHasNoJobs)
{
    OwnCar(kCheapCar);
    const ASValue state = Call("CBMenuCarSelectGetCarUpgradesState", {kCheapCar});
    for (const char* member : {"upgradingStageEngine", "upgradingBrakesTime", "upgradingRacemodTime"})
        EXPECT_EQ(Member(state, member).toInt(), -1) << member;
    // The sum is taken over four parts without leaving out the idle ones, so a negative total
    // means that nothing is being worked on.
    EXPECT_EQ(Member(state, "allUpgradingTime").toInt(), -4) << "each idle part counts -1";
    // The longest time starts from 0, so the -1 of an idle part does not show through here.
    EXPECT_EQ(Member(state, "longestUpgradeTime").toInt(), 0);
    // This flag is true for a car with no work at all, so it cannot be read as a sign that a job
    // is running.
    EXPECT_TRUE(Member(state, "isOneUpgradeOnCar").toBool());
    EXPECT_FALSE(Member(Call("CBGGetCurrentJobsForCar", {kCheapCar}), "isAssigned").toBool());
    // A known car without jobs gets an object that says so, but the id -1 gets undefined. A caller
    // has to handle both.
    EXPECT_TRUE(Call("CBGGetCurrentJobsForCar", {-1}).isUndefined());
    EXPECT_TRUE(Call("CBGGetMechanic", {5001}).isUndefined()) << "not hired";
}

TEST_F(Queries, TheCarListFollowsItsModeAndFilter)
{
    // The cheap car is added last and so becomes the current one, which lets the selection of the
    // other car further down show an effect.
    OwnCar(kOtherCar);
    OwnCar(kCheapCar);
    Profile().career.GarageSlots = {kCheapCar, -1, kOtherCar};

    // Filter and mode are static and outlive a test, so both are set here before the first list is
    // read.
    MenuCarSelect::m_carGridFilter = CarFilter();
    MenuCarSelect::m_carListMode = MenuCarSelect::GarageSlots;
    const ASValue slots = Member(Call("CBGGetCarListData"), "arrCars");
    // The empty slot between the two cars stays in the list as an entry of its own, marked by
    // nType 1. Dropping it would give 2 entries and shift the cars behind it.
    ASSERT_EQ(slots.to<swfplayer::ASArray>()->size(), 3);
    swfplayer::ASValue middle;
    slots.to<swfplayer::ASArray>()->getAt(1, middle);
    EXPECT_EQ(Member(middle, "nType").toInt(), 1);

    MenuCarSelect::m_carListMode = MenuCarSelect::OwnedCars;
    EXPECT_EQ(Member(Call("CBGGetCarListData"), "arrCars").to<swfplayer::ASArray>()->size(), 2);
    MenuCarSelect::m_carListMode = MenuCarSelect::AllCars;
    EXPECT_EQ(Member(Call("CBGGetCarListData"), "arrCars").to<swfplayer::ASArray>()->size(),
              CarManager::GetInstance().GetCarCount());

    swfplayer::ASObject* filter = AnyCarFilter();
    filter->setMember("specificCarID", kOtherCar);
    Call("CBGSetCarGridFilter", {filter});
    EXPECT_EQ(Member(Call("CBGGetCarGridFilter"), "specificCarID").toInt(), kOtherCar);
    // The mode is still AllCars, so the single entry left is the work of the filter alone.
    EXPECT_EQ(Member(Call("CBGGetCarListData"), "arrCars").to<swfplayer::ASArray>()->size(), 1);
    // Puts back a default filter, because the static one would otherwise narrow the lists of later
    // tests to one car.
    MenuCarSelect::m_carGridFilter = CarFilter();

    Call("CBGSelectCar", {kOtherCar});
    EXPECT_EQ(Profile().GetCurrentCarId(), kOtherCar);
    // An unknown id is ignored and the earlier choice stays, so the profile does not end up
    // pointing at a car without a record.
    Call("CBGSelectCar", {4242});
    EXPECT_EQ(Profile().GetCurrentCarId(), kOtherCar) << "no car has that id";
}

TEST_F(Queries, SuggestionsRaiseAPartThatCanStillBeRaised)
{
    OwnCar(kCheapCar);
    // This refers to the record inside the profile, so the assignments to Upg below are what the
    // callbacks see.
    PlayerProfile::CarsData& car = *Profile().GetCurrentCarData();
    car.Upg = {kLastStage, kLastStage, kLastStage, 2};
    // Only the part at index 3 is below the last stage, so repeated calls must all name it, with
    // stage 2 + 1 = 3.
    for (int draw = 0; draw < 8; ++draw)
    {
        const ASValue suggestion = Call("CBSuggestBoostOrUpgradeData");
        EXPECT_EQ(Member(suggestion, "upgrType").toInt(), 3);
        EXPECT_EQ(Member(suggestion, "stage").toInt(), 3);
    }
    car.Upg = {kLastStage, kLastStage, kLastStage, kLastStage};
    EXPECT_TRUE(Call("CBSuggestBoostOrUpgradeData").isUndefined()) << "a car with nothing to raise gets no offer";
    EXPECT_FALSE(Call("CBGCanUpgradeSomething", {kCheapCar}).toBool());
    EXPECT_FALSE(Call("CBGShouldSuggestBoost", {true}).toBool());
}

TEST_F(Queries, StatisticsAddUpAndNeverFallBelowZero)
{
    Call("CBGAddFinishedLaps", {3});
    Call("CBGAddFinishedLaps", {4});
    // Taking 5 from a count of 0 leaves 0 rather than a negative or wrapped number.
    Call("CBGWinRevenges", {-5});
    Call("CBGAddDistanceTraveled", {1500});
    // Reading the figures after a restart shows that they were saved, not just added up in memory.
    Restart();
    EXPECT_EQ(Profile().stats.Laps, 7u);
    EXPECT_EQ(Profile().stats.WonRev, 0u);
    EXPECT_FLOAT_EQ(Profile().stats.Distance, 1500.0f);
}

TEST_F(Queries, TheRatePopUpIsOfferedUntilNeverOrTheFifthLater)
{
    for (int later = 1; later <= 4; ++later)
    {
        Call("CBRateGamePopUpLater");
        EXPECT_EQ(Profile().rate.BtnClicks, later);
        EXPECT_FALSE(Profile().rate.Never);
    }
    // The fifth click sets the flag by itself: counts 1 to 4 leave it off.
    Call("CBRateGamePopUpLater");
    EXPECT_TRUE(Profile().rate.Never);
    Restart();
    EXPECT_TRUE(Profile().rate.Never) << "saved";

    // Cleared by hand, so that the next check can only pass if opening the link sets the flag
    // again.
    Profile().rate.Never = false;
    Call("CBOpenRateGameLink");
    EXPECT_TRUE(Profile().rate.Never);
}

TEST_F(Queries, NamesAreMeasuredInBytesAndTrimmed)
{
    const struct
    {
        const char* name;
        bool fits;
    } kNames[] = {{"ab", false},
                  {"abc", true},
                  {"seventeen-bytes!!", true},
                  {"eighteen-bytes!!!!", false},
                  {"\xc3\xa9\xc3\xa9", true}};
    for (const auto& [name, fits] : kNames)
        EXPECT_EQ(Call("CBProfanityFilter_NameLength", {name}).toBool(), fits) << name;
    // Converted to text the number would have five digits and fit, so the refusal shows that it is
    // not converted.
    EXPECT_FALSE(Call("CBProfanityFilter_NameLength", {12345}).toBool()) << "a number reads as the empty text";
    EXPECT_EQ(text(Call("CBProfanityFilter_NameTrim", {"  Ace Driver \t"})), "Ace Driver");
    EXPECT_EQ(text(Call("CBProfanityFilter_NameTrim", {"   "})), "");
    // A message is measured without trimming, so three blanks count as text and only the empty
    // message fails here.
    EXPECT_TRUE(Call("CBProfanityFilter_MsgLength", {"   "}).toBool());
    EXPECT_FALSE(Call("CBProfanityFilter_MsgLength", {""}).toBool());
}

TEST_F(Queries, TheCockpitIsSkippedWithoutARaceCar)
{
    const struct
    {
        int choice;
        // The next mode is the choice plus one, and 0 once that reaches 3, the cockpit: 2 gives 0
        // instead of 3. There is no lower limit, so -2 gives -1.
        int next;
    } kChoices[] = {{0, 1}, {1, 2}, {2, 0}, {3, 0}, {-2, -1}};
    for (const auto& [choice, next] : kChoices)
        EXPECT_EQ(Call("CBGetNextAvailableCameraMode", {choice}).toInt(), next) << choice;
    EXPECT_TRUE(Call("CBIsCameraModeAvailable", {3}).toBool()) << "no racer to lack a cockpit";

    // The value lies outside the modes stepped through above, which shows that the setter does not
    // limit it.
    Call("CBGSetCameraMode", {7});
    Restart();
    EXPECT_EQ(Profile().settings.CamMode, 7) << "kept as given, and saved";
}

TEST_F(Queries, TheProfileScreenShowsTheOwnProfileUntilToldOtherwise)
{
    EXPECT_EQ(Call("CBGGetMenuPlayerProfileMode").toInt(), 1);
    // Mode 0 shows the profile named by the credential, and mode 1 the player's own.
    Call("CBGSetMenuPlayerProfileMode", {0, "friend:42"});
    EXPECT_EQ(MenuPlayerProfile::View().credential, "friend:42");
    Call("CBGSetMenuPlayerProfileMode", {1});
    EXPECT_EQ(MenuPlayerProfile::View().credential, "friend:42") << "the own profile keeps the credential";
    // Leaving the credential out in mode 0 empties it, whereas mode 1 above left the old one in
    // place.
    Call("CBGSetMenuPlayerProfileMode", {0});
    EXPECT_EQ(MenuPlayerProfile::View().credential, "");
    EXPECT_EQ(Call("CBGGetMenuPlayerProfileMode").toInt(), 0);
}

TEST_F(Queries, AChampionshipWithoutAnAwardDueClaimsNothing)
{
    const ASValue progress = Call("CBGetChampionshipProgress");
    // Championships count from 1, so a new profile stands in the first.
    EXPECT_EQ(Member(progress, "chmpIdx").toInt(), 1);
    EXPECT_FALSE(Member(progress, "bShowNewAwards").toBool());
    EXPECT_EQ(Member(progress, "cashAward").toInt(), 0);
    const int coins = Coins();
    const int cash = Cash();
    Call("CBClaimChampionshipProgressRewards");
    EXPECT_EQ(Coins(), coins);
    EXPECT_EQ(Cash(), cash);
}

TEST_F(Queries, TutorialInteractionsAreMarkedOnlyWhileTrackingRuns)
{
    constexpr size_t kBuyCar = 3;
    Call("CBTutorial_TrackProgress", {"buy_car"});
    EXPECT_FALSE(Profile().online.TutInter[kBuyCar]) << "without tracking nothing is followed";

    // The callbacks find this object without being handed it, so tracking runs from here until the
    // test ends.
    CTrackingManager tracking;
    Call("CBTutorial_TrackProgress", {"Buy_Car"});
    EXPECT_FALSE(Profile().online.TutInter[kBuyCar]) << "names are matched exactly";
    Call("CBTutorial_TrackProgress", {"buy_car"});
    Restart();
    EXPECT_TRUE(Profile().online.TutInter[kBuyCar]) << "a start is saved at once";

    Call("CBTutorial_TrackProgressEnd", {"buy_car"});
    // The mark is cleared in memory only. The restart below reads the saved state back, where it
    // is still set.
    EXPECT_FALSE(Profile().online.TutInter[kBuyCar]);
    Restart();
    EXPECT_TRUE(Profile().online.TutInter[kBuyCar]) << "an end waits for the next save";
}

TEST_F(Queries, ACarIsDescribedByItsTemplateAndItsListedPrice)
{
    const CTemplateRaceCar& template_ = CarManager::GetInstance().GetCar(kCheapCar);
    const ASValue car = Call("CBGGetCarData", {kCheapCar});
    EXPECT_EQ(Member(car, "id").toInt(), kCheapCar);
    EXPECT_EQ(Member(car, "HP").toInt(), template_.m_hp);
    EXPECT_EQ(Member(car, "tier").toInt(), template_.m_tier);
    EXPECT_EQ(Member(car, "price").toInt(), 12000) << "of Content/GameData/economy.toml";
    // Without a promotion the old price equals the current one, and the discount and the remaining
    // time are 0.
    EXPECT_EQ(Member(car, "oldPrice").toInt(), 12000);
    EXPECT_EQ(Member(car, "percentDiscount").toInt(), 0);
    EXPECT_EQ(Member(car, "timeRemainingPromotion").toInt(), 0);
    EXPECT_EQ(Member(Call("CBGGetCarPrice", {kCheapCar}), "price").toInt(), 12000);
    EXPECT_EQ(Call("CBGGetCarModelName", {kCheapCar}).toString(), Member(car, "strModel").toString());
    EXPECT_TRUE(Call("CBGGetCarData", {4242}).isUndefined()) << "no car has that id";

    // The id is padded to six digits and followed by the paint number. A car that is not owned
    // shows paint 0, and an owned one the paint in its record, hence _2_ below.
    EXPECT_EQ(std::string(Call("CBGGetCarThumbnail", {kCheapCar}).toString().c_str()), "Garage/car_001001_0_g.tga");
    OwnCar(kCheapCar);
    Profile().GetCurrentCarData()->Clr = 2;
    EXPECT_EQ(std::string(Call("CBGGetCarThumbnail", {kCheapCar}).toString().c_str()), "Garage/car_001001_2_g.tga");
}

TEST_F(Queries, TracksAndChampionshipsAreNamedFromTheGameData)
{
    // Hides the text helper used earlier in this file: this one makes the call as well and takes
    // an id.
    const auto text = [&](const char* name, int id) { return std::string(Call(name, {id}).toString().c_str()); };
    const int first = GetTrackIdAt(GetTrackList(), 0);
    const int second = GetTrackIdAt(GetTrackList(), 1);
    ASSERT_NE(text("CBGGetTrackNameString", first), "");
    EXPECT_NE(text("CBGGetTrackNameString", second), text("CBGGetTrackNameString", first));
    EXPECT_EQ(text("CBGGetTrackNameString", -1), text("CBGGetTrackNameString", first))
        << "an unknown track is the first";
    EXPECT_EQ(text("CBGGetTrackStringId", second), text("CBGGetTrackLogoString", second));
    // The logo has no fallback: an unknown track gives empty text here, while its name is that of
    // the first track.
    EXPECT_EQ(text("CBGGetTrackLogoString", -1), "");

    EXPECT_EQ(text("CBGGetChampionshipNameString", -7), "");
    EXPECT_EQ(text("CBGGetChampionshipLogoString", -7), "");
}

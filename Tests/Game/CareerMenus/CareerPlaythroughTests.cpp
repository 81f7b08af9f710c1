// The bundled career played to its end from a new profile, on nothing but what its races pay: every purchase goes
// through the dealer's callback and every race through the game's own set-up and results.

#include "Game/CareerMenus/CareerRig.h"

#include "App/Game.h"
#include "Data/CarManager.h"
#include "Profile/PlayerProfile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>

namespace
{

using namespace career_test;

/// A lost race ends last of its field, and never on the podium, so that it pays and counts the least.
constexpr int kLowestPodiumMiss = 4;

class CareerPlaythrough : public CareerCallbacks
{
protected:
    CareerPlaythrough() { Game::Create(); }
    ~CareerPlaythrough() override { Game::Destroy(); }

    static GameDataManager& Data() { return GameDataManager::GetInstance(); }

    /// Plays every event of every bracket in order. The first try of every other event is lost; every event is
    /// then won. Only `payShare` of the coins that each winning race pays is kept, and nothing of a lost race's.
    /// Returns the first step that the player cannot afford or may not take, or nothing when the last championship
    /// is finished. The first race's pay, a lost race's pay, the bonuses of a race and the championships' awards are
    /// left out: a player who earns them is only richer.
    std::optional<std::string> Play(double payShare)
    {
        for (int order = 1; order <= Data().GetChampionshipCount(); ++order)
        {
            for (const int bracketId : Data().GetChampionshipBrackets(order))
            {
                const std::string bracket = "bracket " + std::to_string(bracketId);
                if (!Data().IsRaceEventUnlocked(Data().GetBracketGroup(bracketId).front()))
                    return "entering " + bracket + " at " + std::to_string(Data().GetTotalEarnedStars()) + " stars";
                if (std::optional<std::string> failed = DriveACarOf(bracketId))
                    return *failed + " for " + bracket;
                for (const int eventId : Data().GetBracketGroup(bracketId))
                {
                    const bool loseFirst = ++m_eventsPlayed % 2 == 0;
                    if (loseFirst)
                        Race(eventId, false, 0.0);
                    Race(eventId, true, payShare);
                    if (!Data().IsRaceEventCompleted(eventId))
                        return "completing event " + std::to_string(eventId) + " of " + bracket;
                }
            }
        }
        return std::nullopt;
    }

    /// Chooses an owned car that the bracket admits, or buys the cheapest that it admits at the dealer.
    std::optional<std::string> DriveACarOf(int bracketId)
    {
        const CarFilter admits = Data().MakeBracketCarFilter(bracketId);
        const CTemplateRaceCar* cheapest = nullptr;
        for (const CTemplateRaceCar& car : CarManager::GetInstance().GetCars())
        {
            if (!admits.IsCarAllowed(car, false))
                continue;
            if (Profile().GetCarData(car.m_id)->St)
            {
                cheapest = &car;
                break;
            }
            if (!cheapest || Data().GetCarPriceInfo(car.m_id).price < Data().GetCarPriceInfo(cheapest->m_id).price)
                cheapest = &car;
        }
        if (!cheapest)
            return "a car";

        const int carId = cheapest->m_id;
        if (!Profile().GetCarData(carId)->St)
        {
            const int coins = Coins();
            const int price = Data().GetCarPriceInfo(carId).price;
            if (Call("CBGBuyCar", {carId}).toInt() != 0)
                return "buying " + cheapest->m_modelName + " for " + std::to_string(price) + " with " +
                       std::to_string(coins) + " coins";
            EXPECT_EQ(Coins(), coins - price) << cheapest->m_modelName;
        }
        Call("CBGSelectCar", {carId});
        Call("CBGSelectCarForRace", {carId});
        return std::nullopt;
    }

    /// One race of the event, as the main menu starts it and the race's end applies it.
    void Race(int eventId, bool won, double payShare)
    {
        g_game->m_campaign = true;
        g_game->StartRaceEvent(eventId);
        const int place = won ? 1 : std::max(Game::GetOpponentCount() + 1, kLowestPodiumMiss);
        g_game->m_finalPlace = place;
        g_raceWon = won;

        const int coins = Coins();
        g_game->ApplyRaceResult(eventId);
        const int paid = Coins() - coins;
        EXPECT_EQ(paid, g_game->GetPlacementCurrency(place)) << "event " << eventId << ", place " << place;
        Profile().SubtractCurrency(static_cast<uint32_t>(paid - static_cast<int>(paid * payShare)), 0);
    }

    int m_eventsPlayed = 0;
};

}  // namespace

TEST_F(CareerPlaythrough, ANewPlayerFinishesTheCareerOnItsPay)
{
    // At first only the first series is open.
    for (int order = 1; order <= Data().GetChampionshipCount(); ++order)
        for (const int bracketId : Data().GetChampionshipBrackets(order))
            EXPECT_EQ(Data().IsRaceEventUnlocked(Data().GetBracketGroup(bracketId).front()),
                      Data().GetBracketRequiredStars(bracketId) == 0)
                << "bracket " << bracketId;

    EXPECT_EQ(Play(1.0), std::nullopt);
    EXPECT_EQ(Data().GetCompletionRatio(), 1.0f);
    EXPECT_EQ(Data().GetTotalEarnedStars(), Data().GetTotalObtainableStars());

    // What was won and bought survives a restart, as the results screen saves it.
    ProfileSaveManager::GetInstance().SaveCurrentProfile();
    const int coins = Coins();
    const int cars = Profile().GetOwnedCarCount();
    Restart();
    EXPECT_EQ(Coins(), coins);
    EXPECT_EQ(Profile().GetOwnedCarCount(), cars);
}

TEST_F(CareerPlaythrough, ALevelPaysNoMoreCashThanANewPlayerHolds)
{
    // Cash stays scarce: it still has to be saved for the stages bought at once, the jobs finished early and the
    // series opened before their stars.
    for (int level = 1; level <= Data().GetMaxLevel(); ++level)
        EXPECT_LE(Data().GetLevelReward(level), static_cast<int>(PlayerProfile::kStartingCash)) << "level " << level;
}

TEST_F(CareerPlaythrough, OnHalfThePayACarIsOutOfReach)
{
    const std::optional<std::string> failed = Play(0.5);
    ASSERT_TRUE(failed.has_value());
    EXPECT_TRUE(failed->starts_with("buying ")) << *failed;
}

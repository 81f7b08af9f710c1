/*
 * Checks what a finished race pays into the player's profile. The tests set the final place on the
 * global game, call its reward methods and compare the profile's coins or cash before and after.
 * Placement coins come from ApplyRaceResult, a daily race's prize from the separate
 * ApplyDailyRaceRewards.
 */
#include "App/Game.h"
#include "Game/Support/GameDataOwners.h"
#include "Support/TestFiles.h"
#include "host/Directories.h"
#include "host/Log.h"

#include <gtest/gtest.h>

namespace
{

class RaceResults : public testing::Test, protected GameDataOwners
{
protected:
    // The temporary home is set before the profile slot is selected and the game is created, so
    // that neither starts out from another home.
    void SetUp() override
    {
        host::SetHomeDirectory(home.Path());
        ProfileSaveManager::GetInstance().SelectSlot(ProfileSaveManager::kDeviceSlot);
        Game::Create();
        g_game->SetPlacementRewards({300, 200, 100}, {30, 20, 10});
        startCoins = Coins();
    }
    void TearDown() override { Game::Destroy(); }

    static int Coins() { return static_cast<int>(GetCurrentProfile().career.Coins.Get()); }
    static int Cash() { return static_cast<int>(GetCurrentProfile().career.Cash.Get()); }

    host::LogCapture log;
    test::TempDir home;
    int startCoins = 0;
};

TEST_F(RaceResults, ARaceOutsideTheCareerPaysItsPlaceAndPassesTheTutorial)
{
    GetCurrentProfile().settings.TutPwnd = false;
    // Places 25 and 0 lie outside the paid range, so they get nothing, not the last entry's 100.
    for (const auto& [place, coins] : {std::pair{2, 200}, {25, 0}, {0, 0}})
    {
        const int before = Coins();
        g_game->m_finalPlace = place;
        g_game->ApplyRaceResult(-1);
        EXPECT_EQ(Coins() - before, coins) << "place " << place;
    }
    EXPECT_TRUE(GetCurrentProfile().settings.TutPwnd) << "set after any race, won or lost";
}

TEST_F(RaceResults, ADailyRacePaysOnlyItsDailyReward)
{
    // This is a reference into the profile, so the prizes written here are the ones paid: 25 cash
    // for first (type 1) and 40 coins for second (type 0).
    PlayerProfile::DailyRace& daily = GetCurrentProfile().GetDailyRace(1);
    daily.DR1Type = 1;
    daily.DR1st = 25;
    daily.DR2Type = 0;
    daily.DR2nd = 40;
    // With this flag set, ApplyRaceResult leaves the 300 coins of first place out.
    g_game->m_dailyRace = true;
    g_game->m_dailyRaceType = 1;

    g_game->m_finalPlace = 1;
    const int cash = Cash();
    g_game->ApplyRaceResult(-1);
    EXPECT_EQ(Coins(), startCoins) << "no placement coins";
    g_game->ApplyDailyRaceRewards(g_game->m_dailyRaceType);
    EXPECT_EQ(Cash() - cash, 25);

    g_game->m_finalPlace = 2;
    g_game->ApplyDailyRaceRewards(g_game->m_dailyRaceType);
    EXPECT_EQ(Coins() - startCoins, 40);

    g_game->m_finalPlace = 4;
    const int coins = Coins();
    g_game->ApplyDailyRaceRewards(g_game->m_dailyRaceType);
    EXPECT_EQ(Coins(), coins);
    // A place without a prize is reported as kind -1 with amount 0.
    int kind = -1;
    int amount = 0;
    g_game->GetDailyRaceRewardAmounts(4, kind, amount);
    EXPECT_EQ(kind, -1);
    EXPECT_EQ(amount, 0);
}

TEST_F(RaceResults, NoDailyTypeMeansNoDailyReward)
{
    g_game->m_finalPlace = 1;
    g_game->ApplyDailyRaceRewards(-1);
    EXPECT_EQ(Coins(), startCoins);
}

}  // namespace

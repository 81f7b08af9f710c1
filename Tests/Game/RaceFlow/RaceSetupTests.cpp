/*
 * Covers what is fixed before a race starts: placement rewards, the opponent count, stored car
 * settings, the event, and the minimap's table and overlay. The game tests go through the global
 * game that the fixture creates over a temporary home, while the overlay tests need no game at
 * all.
 */
#include "App/Core/GameRandom.h"
#include "App/Game.h"
#include "Game/Support/GameDataOwners.h"
#include "States/Race/RaceOverlay.h"
#include "Support/TestFiles.h"
#include "host/Directories.h"
#include "host/Log.h"

#include <gtest/gtest.h>

namespace
{

class RaceSetup : public testing::Test, protected GameDataOwners
{
protected:
    void SetUp() override
    {
        host::SetHomeDirectory(home.Path());
        ProfileSaveManager::GetInstance().SelectSlot(ProfileSaveManager::kDeviceSlot);
        Game::Create();
    }
    void TearDown() override { Game::Destroy(); }

    host::LogCapture log;
    test::TempDir home;
};

TEST_F(RaceSetup, PlacementListsRepeatTheirLastEntry)
{
    // Place 1 takes 100 and the last entry, 50, fills places 2 to 20. An empty list has no entry
    // to repeat, so its XP is 0 throughout.
    g_game->SetPlacementRewards({100, 50}, {});
    EXPECT_EQ(g_game->GetPlacementCurrency(1), 100);
    for (int position = 2; position <= kPlacementCount; ++position)
        EXPECT_EQ(g_game->GetPlacementCurrency(position), 50) << position;
    for (int position : {1, 7, 20})
        EXPECT_EQ(g_game->GetPlacementXP(position), 0);
    // Positions count from 1, so 0, 21 and negative ones pay nothing.
    for (int position : {0, 21, -3})
        EXPECT_EQ(g_game->GetPlacementCurrency(position), 0) << position;
}

TEST_F(RaceSetup, OpponentCountIsCappedAboveOnly)
{
    // 40 is cut to 19, but -1 is stored as it is: callers must not rely on a count of at least 0.
    for (const auto& [asked, stored] : {std::pair{40, 19}, {19, 19}, {3, 3}, {-1, -1}})
    {
        g_game->SetOpponentCount(asked);
        EXPECT_EQ(Game::GetOpponentCount(), stored) << asked;
    }
}

TEST_F(RaceSetup, StoredCarSettingsKeepTheRaceMod)
{
    const CarSettings tuned{.carId = 12, .upgrades = {1, 2, 3, 4}, .racemod = true};
    g_game->SetCarSettings(3, tuned);
    EXPECT_EQ(g_game->GetCarSettings(3).carId, 12);
    EXPECT_EQ(g_game->GetCarSettings(3).upgrades[2], 3);
    EXPECT_TRUE(g_game->GetCarSettings(3).racemod);
}

TEST_F(RaceSetup, AnUnknownEventSetsUpAQualificationWithoutTrack)
{
    // A fixed random state makes the setup start from the same point in each run.
    GameRandomState = {0};
    g_game->StartRaceEvent(4711);
    EXPECT_EQ(g_game->m_raceEventId, 4711);
    EXPECT_EQ(g_game->GetRaceType(), 0);
    EXPECT_EQ(Game::GetOpponentCount(), 0);
    EXPECT_EQ(g_game->m_trackIndex, -1);
}

TEST(RaceOverlayTable, TracksBeyondTheTableTakeTheFirstRow)
{
    // Index 15 is the last row of the table, so 16 is the first to fall back.
    EXPECT_STREQ(GetMinimapTrackEntry(14).texture, "minimap_tokyo.OGL88.tga");
    EXPECT_STREQ(GetMinimapTrackEntry(15).texture, "minimap_testOval.OGL88.tga");
    for (int index : {16, 40, -1})
        EXPECT_STREQ(GetMinimapTrackEntry(index).texture, "minimap_lagunaSeca.OGL88.tga") << index;
}

TEST(RaceOverlayTable, IsHiddenUntilLoadedAndScalesItsSquare)
{
    RaceOverlay overlay;
    // A mode set before Load() is dropped and not remembered, which is why it is set again
    // afterwards.
    overlay.SetMode(1);
    EXPECT_EQ(overlay.GetMode(), 0);
    overlay.Load(-1);
    overlay.SetMode(1);
    EXPECT_EQ(overlay.GetMode(), 1);
    // The order is left, top, right, bottom: 183 - 45 and 188 - 50 both give a side of 138.
    const std::array<float, 4> square = {45.0f, 50.0f, 183.0f, 188.0f};
    EXPECT_EQ(overlay.GetRect(), square);
}

}  // namespace
